// Test helper for the X server checks (never installed): writes a project file of the demo
// reads assembled in one mode and prints its path.
//   seqforge_demo_project SAMPLES_DIR OUT_DIR MODE
// MODE: assembly, mutsame1, mutsame2, muthaplo3, mutdiff4 or mutdiff5.
#include <cstdio>
#include <string>

#include "DemoProject.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SAMPLES_DIR OUT_DIR MODE\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[3];
  for (TAlignmentMode m : {alAssembly, alMutSame1, alMutSame2, alMutHaplo3, alMutDiff4, alMutDiff5}) {
    if (mode != demoproject::ModeName(m)) continue;
    const auto folder = [](std::string F) { return F.empty() || F.back() == '/' ? F : F + "/"; };
    std::string why;
    auto job = demoproject::Assemble(folder(argv[1]), folder(argv[2]), m, why);
    if (!job) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 1;
    }
    if (!job->Save()) {
      std::fprintf(stderr, "cannot write %s\n", job->ProjName.c_str());
      return 1;
    }
    std::printf("%s\n", job->ProjName.c_str());
    return 0;
  }
  std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
  return 2;
}
