// Content made with the tests' writers: the seeds of the fuzz targets, and the files that the seed movie and
// program name, which their targets put into the data folder before each input.
#pragma once

#include "anim/kqb_model.h"
#include "anim/movie_record.h"
#include "anim/obj2.h"
#include "model/model3.h"
#include "program/program.h"

namespace kq::fuzz {

inline constexpr char kSampleModelFile[] = "arm.kqp";
inline constexpr char kSampleFigureFile[] = "arm.kqb";
inline constexpr char kSampleCutOutFile[] = "arm.kqa";
inline constexpr char kSamplePictureFile[] = "dot.kqi";
inline constexpr char kSampleBitmapFile[] = "dot.bmp";

// A grid with a picture, displaced by that picture.
Model3 SampleDisplacedModel();
// An arm of two bones with a motion that bends it.
KQBModel SampleFigure();
Obj2 SampleCutOut();
// A track of every kind, naming the sample files, and a next movie that is itself.
MovieContent SampleMovie();
// Loads, poses and moves the sample model in a loop, with a call and a wait in each round.
Program SampleProgram();

// Writes the files that the sample movie and program name into the current directory.
void SaveSampleFiles();

}  // namespace kq::fuzz
