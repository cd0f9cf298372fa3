/*
 * Checks how a program file is read and how the program state is cleared, filled, reset and
 * written to. The Kqs tests work on bytes alone; the others go through the global state, where
 * allocation comes first, then loading, then the reset that begins a run.
 */
#include "program/program_state.h"

#include "core/frame_clock.h"
#include "model/model_table.h"
#include "program/formats/kqs.h"
#include "support/library_test.h"
#include "support/writers/program_writer.h"

namespace kq::test {
namespace {

using testing::ElementsAre;

TEST(Kqs, ReadsVariablesAndRoutines) {
  ByteWriter out;
  out.Text("????").Write(7, 3);
  // What follows a variable's type depends on it: type 0 carries a float, type 1 a string and type
  // 2 nothing here.
  out.String("数").Write(0, 5.f).String("文").Int32(1).String("あ").String("other").Int32(2);
  out.Int32(1).String("主").Int32(2);
  // The five nines between the text and the variable list must be read past, or the list would not
  // come out as -1 to 3.
  out.Write(6, 1.f, 2.f, 3.f, 4.f, 5.f).String("表示").Write(9, 9, 9, 9, 9).Write(-1, 0, 1, 2, 3);
  out.Write(22, 1.f);

  const Program program = ReadKqs(out.bytes);
  EXPECT_EQ(program.version, 7);
  EXPECT_EQ(program.variables.at(0).number, 5);
  EXPECT_EQ(program.variables.at(1).text, "あ");
  EXPECT_EQ(program.routines.at(0).name, "主");
  const Instruction& print = program.routines[0].instructions.at(0);
  EXPECT_EQ(std::tie(print.opcode, print.text), std::tuple(Opcode::Print, "表示"));
  EXPECT_THAT(print.values, ElementsAre(1, 2, 3, 4, 5));
  EXPECT_THAT(print.variables, ElementsAre(-1, 0, 1, 2, 3));
  EXPECT_THAT(program.routines[0].instructions.at(1).variables, testing::Each(-1))
      << "the file ends inside it";
}

TEST(Kqs, ReadsPastWhatItHasNoRoomFor) {
  Program program = {.variables = std::vector<Variable>(120), .routines = {120, {"routine"}}};
  program.routines[0].instructions.resize(1200);
  const Program read = ReadKqs(WriteKqs(program));
  EXPECT_EQ(read.variables.size(), 100U);
  ASSERT_EQ(read.routines.size(), 100U);
  EXPECT_EQ(read.routines[0].instructions.size(), 1000U);
  // The last name is right only if the 20 surplus variables and 200 surplus instructions were read
  // through, not left in the way of what follows.
  EXPECT_EQ(read.routines[99].name, "routine");
}

using ProgramStateTest = LibraryTest;

TEST_F(ProgramStateTest, ClearingLeavesAnEmptyMainRoutineAndNoModels) {
  Model3_Create();
  ClearProgram();
  EXPECT_EQ(Model3Count(), 1) << "there is no program yet";

  AllocProgramState();
  KQ.program->routines[4] = {"old", {Instruction()}};
  ClearProgram();
  // This test saves no program file, so loading leaves the cleared program as it is.
  LoadProgramFile();
  EXPECT_EQ(KQ.program->routines[0]->name, "メイン");
  EXPECT_EQ(KQ.program->routineCount, 1);
  EXPECT_TRUE(KQ.program->routines[4]->instructions.empty());
  EXPECT_EQ(Model3Count(), 0);
}

TEST_F(ProgramStateTest, ARunStartsWithoutTheStoredValues) {
  SaveFile("program.kqs", WriteKqs({42, {{.number = 5}, {.type = VariableType::Text, .text = "text"}}}));
  AllocProgramState();
  LoadProgramFile();
  const auto& variables = KQ.program->variables;
  EXPECT_EQ(variables[0].number, 5);
  EXPECT_EQ(KQ.FormatVersionTable.kqs, 42);
  // The reset empties the values but keeps each variable's type.
  ResetProgramRun();
  EXPECT_EQ(std::tie(variables[0].number, variables[1].text, variables[1].type),
            std::tuple(0, "", VariableType::Text));
}

TEST_F(ProgramStateTest, TriplesAreDroppedUnderAFrameHoldAndWhenTheTableIsFull) {
  AllocProgramState();
  SetFrameHold(true);
  RecordTriple({-1});
  SetFrameHold(false);
  for (int i = 0; i < 1100; ++i) RecordTriple({i});
  EXPECT_EQ(KQ.program->TripleTable.size(), 1023U);
  // The table holds 0 to 1022. Had the -1 been kept under the hold, the last entry would be 1021.
  EXPECT_EQ(KQ.program->TripleTable.back()[0], 1022);
}

}  // namespace
}  // namespace kq::test
