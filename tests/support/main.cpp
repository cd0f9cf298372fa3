#include <cstdlib>

#include <gmock/gmock.h>

int main(int argc, char** argv) {
  // No test may reach the loudspeakers of whoever runs it.
  setenv("ALSOFT_DRIVERS", "null", 1);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
