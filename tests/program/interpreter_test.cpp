/*
 * Writes small programs to a file, loads them and runs them slice by slice, then checks what they
 * left behind: marks in the table of triples, variable 0, objects, camera, light, models and
 * images. Start makes a program ready to run, and Slice runs it to its next stop and returns the
 * marks of that slice alone. The tests cover operands, jumps and calls, the step and stack limits,
 * loading, and files that are cut short or damaged.
 */
#include "program/interpreter.h"

#include <cstring>
#include <limits>

#include "core/light.h"
#include "core/scene.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "platform/window/messages.h"
#include "program/program_state.h"
#include "render/scene_renderer.h"
#include "support/damage.h"
#include "support/library_test.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"
#include "support/writers/program_writer.h"

namespace kq::test {
namespace {

using enum Opcode;
using testing::ElementsAre;
using Code = std::vector<Instruction>;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Leaves `mark` in the table of triples, to show that the program came by.
Instruction Mark(float mark) { return {Record, {0, mark}}; }
// Variable 0 is both the target and the first operand, each named in the second list; the two 1s
// are the add operation and the amount.
Instruction Increment() { return {Calc, {0, 0, 0, 1, 1}, "", {0, -1, 0, -1, -1}}; }

class InterpreterTest : public LibraryTest {
 protected:
  // The order matters: clearing needs an allocated state and drops the models of an earlier Start,
  // and the reset comes last because loading fills the variables with their stored values.
  static void Start(const FileBytes& file) {
    SaveFile("Program.KQS", file);
    AllocProgramState();
    ClearProgram();
    LoadProgramFile();
    ResetProgramRun();
  }
  static void Start(const Code& main, const Code& other = {}) {
    Start(WriteKqs({.routines = {{"main", main}, {"other", other}}}));
  }

  // The marks of one slice.
  static std::vector<int> Slice() {
    // Triples pile up from slice to slice, so without this the marks of earlier slices would be
    // returned again.
    KQ.program->TripleTable.clear();
    RunProgramSlice();
    std::vector<int> marks;
    for (const Triple& triple : KQ.program->TripleTable) marks.push_back(triple[0]);
    return marks;
  }
  static float Number() { return KQ.program->variables[0].number; }
};

TEST_F(InterpreterTest, Calculates) {
  constexpr float kUnchanged = 99;
  // Operations 1 to 5 add, subtract, multiply, divide and take the remainder. The remainder first
  // cuts both sides to whole numbers: -7.9 and 4.9 give -7 % 4 = -3, while 0.5 becomes a divisor
  // of 0 and leaves the target alone. Minus infinity with -1 must give 0, though the lowest int %
  // -1 overflows in C++.
  const float cases[][4] = {{7, 1, 2, 9},
                            {7, 2, 2, 5},
                            {7, 3, 2, 14},
                            {7, 4, 2, 3.5f},
                            {7, 4, 0, kInfinity},
                            {-7.9f, 5, 4.9f, -3},
                            {7, 5, 0.5f, kUnchanged},
                            {7, 5, kNaN, kUnchanged},
                            {-kInfinity, 5, -1, 0},
                            {7, 7, 2, kUnchanged}};
  for (const auto [a, arithmetic, b, result] : cases) {
    // The target is the variable named in the second list, not the 5 among the values, and b comes
    // from variable 99, the highest there is.
    Start({{Set, {0, 0, kUnchanged}},
           {Set, {99, 0, b}},
           {Calc, {5, 0, a, arithmetic, 0}, "", {0, -1, -1, -1, 99}}});
    Slice();
    EXPECT_EQ(Number(), result) << a << " " << arithmetic << " " << b;
  }
}

TEST_F(InterpreterTest, ComparesWholeNumbers) {
  // Both sides are cut toward zero before they are compared, so 2.7 equals 2.2 and -0.5 is not
  // below 0.
  const float cases[][4] = {{2.7f, 0, 2.2f, 1}, {2, 0, 3, 0},     {3, 1, 2, 1}, {2.7f, 1, 2.2f, 0},
                            {-1, 2, 0, 1},      {-0.5f, 2, 0, 0}, {1, 3, 2, 1}};
  for (const auto [a, comparison, b, holds] : cases) {
    // If goes on to the next instruction when the comparison holds and jumps when it does not.
    // Target 2 lies behind the Increment, so variable 0 ends as 1 or 0.
    Start({{If, {0, a, comparison, b, 2}}, Increment()});
    Slice();
    EXPECT_EQ(Number(), holds) << a << " " << comparison << " " << b;
  }
}

TEST_F(InterpreterTest, WaitsForAKey) {
  // While the key is up, KeyIf jumps back to the WaitFrame, which ends the slice. Once it is down,
  // control falls through to the mark and the program ends.
  Start({{WaitFrame}, {KeyIf, {0, 'A', 0}}, Mark(1)});
  for (int tick = 0; tick < 3; ++tick) EXPECT_THAT(Slice(), ElementsAre());
  KQ.KeyTable['A'] = true;
  EXPECT_THAT(Slice(), ElementsAre(1));
  EXPECT_THAT(Slice(), ElementsAre());
}

TEST_F(InterpreterTest, FollowsCallsAndJumps) {
  // Call takes a routine, an instruction and whether to come back. A call or jump to a place that
  // cannot exist ends the program, so even Mark(1) is missing, while a bad operand skips only its
  // own instruction. Position 500 merely counts as the routine's end.
  const struct {
    const char* what;
    Instruction instruction;
    std::vector<int> marks;
  } cases[] = {
      {"a call comes back", {Call, {1, 0, 1}}, {10, 11, 1}},
      {"also from the middle", {Call, {1, 1, 1}}, {11, 1}},
      {"and from behind the end", {Call, {1, 500, 1}}, {1}},
      {"a jump does not", {Call, {1, 0, 0}}, {10, 11}},
      {"the main routine's end is the program's", {Call, {0, 1, 1}}, {1}},
      {"no such routine", {Call, {2, 0, 1}}, {}},
      {"no such slot", {Call, {-1, 0, 1}}, {}},
      {"no such instruction", {Call, {1, -1, 1}}, {}},
      {"a jump to nowhere", {If, {0, 1, 0, 2, kInfinity}}, {}},
      {"no such variable", {If, {0, 1, 0, 2, 9}, "", {-1, 100, -1, -1, -1}}, {1}},
      {"a variable that is not read", {Record, {0, 5}, "", {100, 100, -1, 100, 100}}, {5, 1}},
      {"no such target", {Set, {100}}, {1}},
      {"no such key", {KeyIf, {0, 256, 9}}, {1}},
      {"no such image cell", {PictureLoad, {1024}}, {1}},
      {"no such object", {ObjectScale, {0, 3}}, {1}},
      {"no such model", {ModelMotion, {0, 3}}, {1}},
      {"no such opcode", {Opcode{23}}, {1}},
  };
  for (const auto& [what, instruction, marks] : cases) {
    Start({instruction, Mark(1)}, {Mark(10), Mark(11)});
    EXPECT_EQ(Slice(), marks) << what;
    EXPECT_THAT(Slice(), ElementsAre()) << what;
  }
}

TEST_F(InterpreterTest, ASliceHasAThousandStepsAndAReturnCostsNone) {
  // One round takes three steps: call, increment, jump back. 1000 steps make 333 rounds and one
  // more call, so the second slice opens with an increment and reaches 667. If the return cost a
  // step, the first count would be 250.
  Start({{Call, {1, 0, 1}}, {Call, {0, 0, 0}}}, {Increment()});
  Slice();
  EXPECT_EQ(Number(), 333);
  Slice();
  EXPECT_EQ(Number(), 667);
}

TEST_F(InterpreterTest, AFileCutShortKeepsTheRoutinesAndInstructionsThatItDeclares) {
  const Code main = {{Call, {1, 0, 1}}, Mark(1)};
  const FileBytes whole = WriteKqs({.routines = {{"main", main}, {"other", Code(999, Mark(10))}}});
  // Routines come last in the file, so a file with main alone is exactly as long as the part of
  // the whole one that precedes the second routine.
  const size_t otherStarts = WriteKqs({.routines = {{"main", main}}}).size();
  const size_t otherHeader = sizeof(int32_t) + std::strlen("other") + sizeof(int32_t);
  const struct {
    const char* what;
    size_t length;
    std::vector<int> first, second;
  } cases[] = {
      {"the file ends where the routine would begin", otherStarts, {1}, {}},
      {"two bytes into its header", otherStarts + 2, {1}, {}},
      {"behind its header: 999 blank instructions fill the slice", otherStarts + otherHeader, {}, {1}},
  };
  // In the last case the call and the 999 blank instructions use up the 1000 steps, which leaves
  // the return and main's mark to the second slice.
  for (const auto& [what, length, first, second] : cases) {
    Start(FileBytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length)));
    EXPECT_EQ(Slice(), first) << what;
    EXPECT_EQ(Slice(), second) << what;
  }
}

TEST_F(InterpreterTest, ACallWithAFullStackEndsTheSlice) {
  // The second routine adds 1 and calls itself while variable 0 is below 101. At 100 the stack is
  // full and the slice stops, yet that call still takes effect: the next slice adds the last 1,
  // the If jumps to the end, and the returns lead back to main's mark.
  Start({{Call, {1, 0, 1}}, Mark(1)},
        {Increment(), {If, {0, 0, 2, 101, 3}, "", {-1, 0, -1, -1, -1}}, {Call, {1, 0, 1}}});
  EXPECT_THAT(Slice(), ElementsAre());
  EXPECT_EQ(Number(), 100);
  EXPECT_THAT(Slice(), ElementsAre(1));
  EXPECT_EQ(Number(), 101);
}

TEST_F(InterpreterTest, MovesObjectsCameraAndLight) {
  // The reference is taken before Start, so it relies on clearing and loading a program to leave
  // objects alone.
  const KQL::OBJECT& object = *ObjectGet(ObjectCreate());
  // The moves and Record ignore their first value, hence the nines. Variable 4 holds 50 and
  // replaces the value at the place where it is listed. Record looks up only the middle one of its
  // three, which gives 1, 50, 3.
  Start({{Set, {4, 0, 50}},
         {ObjectPosition, {9, 0, 1, 2, 3}, "", {-1, -1, -1, -1, 4}},
         {ObjectRotation, {9, 0, 4, 5, 6}},
         {ObjectScale, {9, 0, 7, 8, 9}},
         {CameraEye, {9, 1, 2, 3}, "", {-1, 4, -1, -1, -1}},
         {CameraTarget, {9, 4, 5, 6}},
         {LightPosition, {9, 7, 8, 9}},
         {Record, {9, 1, 2, 3}, "", {-1, 4, 4, 4, -1}}});
  Slice();
  EXPECT_EQ(std::tie(object.position, object.rotation, object.scale),
            std::tuple(Vector3{1, 2, 50}, EulerDegrees{4, 5, 6}, Vector3{7, 8, 9}));
  EXPECT_EQ(std::tie(Scene.eye, Scene.lookAt, LightParams.position),
            std::tuple(Vector3{50, 2, 3}, Vector3{4, 5, 6}, Vector3{7, 8, 9}));
  EXPECT_THAT(KQ.program->TripleTable, ElementsAre(Triple{1, 50, 3}));
}

TEST_F(InterpreterTest, PrintsAndLoadsItsTextsAsTheyAre) {
  SaveFile("絵/100%s.bmp", WriteBmp(SolidBitmap({4, 2}, 0xFFFF0000)));
  // Used as a printf format, these texts would read arguments that are not there. Cell 1023 is the
  // last one, and 10.9 is cut to 10.
  Start({{ChangeDir, {}, "絵"}, {PictureLoad, {1023}, "100%s.bmp"}, {Print, {10.9f, 20}, "100%s%n"}});
  Slice();
  EXPECT_EQ(GetImageSize(KQ.ImageHandle[1023]), (Vector2{4, 2}));
  const TextItem& item = Renderer.text.TextQueue.at(0);
  EXPECT_STREQ(item.text.data(), "100%s%n");
  EXPECT_EQ(item.position, (platform::Point{10, 20}));
}

TEST_F(InterpreterTest, LoadsAModelAndSetsItUp) {
  Model3 box = BoxModel();
  AddMotion(box, {});
  SaveFile("box.kqp", WriteKqp(box));
  // There is no model 7, so the load makes a new model, which gets id 0.
  Start({{ModelLoad, {0, 7}, "box.kqp"},
         {ModelLighting, {0, 0, 0}},
         {ModelMotion, {0, 0, 1}},
         {ModelRenderMode, {0, 0, 9}},
         {WaitFrame},
         {ModelLighting, {0, 0, kNaN}}});
  Slice();
  ASSERT_TRUE(IsModel3Loaded(0));
  const Model3& model = *GetModel3(0);
  EXPECT_EQ(std::tie(model.lighting, model.currentMotion, model.RenderMode),
            std::tuple(0, 1, RenderMode::IndexedArrays));
  Slice();
  // NaN is not equal to zero and therefore switches the lighting on.
  EXPECT_EQ(model.lighting, 1);
}

TEST_F(InterpreterTest, LoadingInALoopDoesNotGrowWithoutBound) {
  SaveFile("box.kqp", WriteKqp(BoxModel()));
  // The first pass finds no model 1 and makes model 0, the second makes model 1, and the later
  // ones load into model 1 again.
  Start({{ModelLoad, {0, 1}, "box.kqp"}, {WaitFrame}, {Call}});
  for (int tick = 0; tick < 5; ++tick) Slice();
  EXPECT_EQ(Model3Count(), 2);
  EXPECT_TRUE(IsModel3Loaded(1));

  // Model -1 can never exist, so each load asks for a new model until the table is full.
  Start({{ModelLoad, {0, -1}, "gone.kqp"}, {PictureLoad, {}, "gone.bmp"}, {Call}});
  for (int tick = 0; tick < 2; ++tick) Slice();
  EXPECT_EQ(Model3Count(), kMaxModels);
  EXPECT_TRUE(Scene.ImageTable.empty());
}

TEST_F(InterpreterTest, ACloseWaitsForTheLoadInHandAndNotForTheSlice) {
  Model3 box = BoxModel();
  AddTexture(box, "cue.png");
  SaveFile("box.kqp", WriteKqp(box));
  const platform::Message close = {platform::MessageId::Close};
  // Each load logs its cue: the box misses its texture, and there is no such picture.
  const std::pair<Instruction, const char*> loads[] = {{{ModelLoad, {}, "box.kqp"}, "cue.png"},
                                                       {{PictureLoad, {}, "cue.bmp"}, "cue.bmp"}};
  for (const auto& [load, cueText] : loads) {
    const std::string cue = cueText;
    const auto loadsMade = [&] {
      const std::vector<std::string> lines = log.Lines();
      return std::ranges::count_if(lines,
                                   [&](const std::string& line) { return line.find(cue) != line.npos; });
    };
    Start({Mark(1), load, Mark(2), load, Mark(3)});
    // The close arrives during the first load, which is finished before the slice stops short of
    // Mark(2). Peeking takes the message out of the queue, so it does not stop the next slice.
    log.PostWhenLogged(cue, {close});
    EXPECT_THAT(Slice(), ElementsAre(1)) << "during the first load";
    EXPECT_EQ(loadsMade(), 1);
    EXPECT_EQ(platform::PeekMessage(), close);

    // A close that is already waiting lets Mark(2) run and stops the slice before the load, which
    // is made in the following slice.
    platform::PostMessage(close);
    EXPECT_THAT(Slice(), ElementsAre(2)) << "before the second";
    EXPECT_EQ(loadsMade(), 1);
    EXPECT_EQ(platform::PeekMessage(), close);
    EXPECT_THAT(Slice(), ElementsAre(3));
    EXPECT_EQ(loadsMade(), 2);
    log.PostWhenLogged("", {});
  }
}

TEST_F(InterpreterTest, NoDamagedFileBreaksTheRun) {
  const Program program = {
      .variables = {{}},
      .routines = {{"a", {Increment(), {Call, {1, 0, 1}}}}, {"b", {{If, {0, 1, 0, 2, 1}}}}}};
  ForEachDamagedCopy(WriteKqs(program), 0, [](const FileBytes& file) {
    Start(file);
    Slice();
    ASSERT_LE(std::ssize(KQ.program->callStack), kMaxCallDepth);
  });
}

}  // namespace
}  // namespace kq::test
