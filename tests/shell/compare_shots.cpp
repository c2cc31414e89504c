// compare_shots REFERENCE_DIR DIR: every PNG in REFERENCE_DIR must have a twin of the same
// size in DIR that differs from it only slightly. Two builds of the same app may round
// antialiased text edges a level apart; a missing, moved or recoloured element is far past
// these limits. Prints one line a picture; exits 0 when all match, 1 otherwise.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>

#include "platform/ui/PictureDecoder.h"

namespace fs = std::filesystem;

namespace {

// A channel within this many levels is the same; pixels past it may be at most this share.
constexpr int kLevels = 2;
constexpr double kMaxShareDifferent = 0.002;

bool Compare(const fs::path& reference, const fs::path& candidate) {
  auto a = platform::render::DecodePictureFile(reference);
  auto b = platform::render::DecodePictureFile(candidate);
  if (a->Width() != b->Width() || a->Height() != b->Height()) {
    std::printf("%s: %dx%d, the reference is %dx%d\n", candidate.c_str(), b->Width(), b->Height(), a->Width(),
                a->Height());
    return false;
  }
  const auto& pa = a->Pixels();
  const auto& pb = b->Pixels();
  long different = 0;
  int largest = 0;
  for (std::size_t i = 0; i < pa.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int{pa[i + c]} - int{pb[i + c]}));
    largest = std::max(largest, worst);
    if (worst > kLevels) ++different;
  }
  const double share = static_cast<double>(different) / static_cast<double>(pa.size() / 4);
  const bool same = share <= kMaxShareDifferent;
  std::printf("%s %s: %ld pixels (%.4f %%) differ by more than %d levels, at most %d\n", same ? "same" : "DIFFERENT",
              candidate.filename().c_str(), different, share * 100, kLevels, largest);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compare_shots REFERENCE_DIR DIR\n");
    return 2;
  }
  const fs::path reference = argv[1];
  const fs::path candidate = argv[2];
  std::error_code error;
  if (!fs::is_directory(reference, error)) {
    std::printf("no reference screenshots in %s: run the native tour first\n", reference.c_str());
    return 1;
  }
  std::set<fs::path> names;
  for (const auto& entry : fs::directory_iterator(reference))
    if (entry.path().extension() == ".png") names.insert(entry.path().filename());
  if (names.empty()) {
    std::printf("no reference screenshots in %s: run the native tour first\n", reference.c_str());
    return 1;
  }
  bool all = true;
  for (const auto& name : names) {
    if (!fs::exists(candidate / name)) {
      std::printf("DIFFERENT %s: missing from %s\n", name.c_str(), candidate.c_str());
      all = false;
      continue;
    }
    try {
      all = Compare(reference / name, candidate / name) && all;
    } catch (const std::exception& failure) {
      std::printf("DIFFERENT %s: %s\n", name.c_str(), failure.what());
      all = false;
    }
  }
  return all ? 0 : 1;
}
