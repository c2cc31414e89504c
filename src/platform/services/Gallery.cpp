/*
 * Turns an album and a file name into a path under the pictures folder and writes the image there.
 * Both saves go through the same steps in order: Resolve checks the names, PrepareAlbum makes the
 * folder, and Write hands the bytes to File, which needs that folder to exist. They differ in who
 * learns of a failed write: the awaiting caller or the log.
 */
#include "platform/services/Gallery.h"

#include <filesystem>
#include <system_error>

#include "platform/async/Forget.h"
#include "platform/base/Log.h"
#include "platform/base/OpenBeneath.h"
#include "platform/services/AppPaths.h"
#include "platform/services/File.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

bool IsPlainName(const std::string& name) {
  // A zero byte is refused because the system's file calls take the path as a C string and would
  // stop there.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

fs::path Resolve(const std::string& album, const std::string& fileName) {
  if (!IsPlainName(album)) throw GalleryNameError("cannot save into the album \"" + album + "\": not a folder name");
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept;
  // "skins/" leaves an empty leaf, which is refused below.
  std::string leaf = fileName.substr(fileName.find_last_of('/') + 1);
  if (!IsPlainName(leaf))
    throw GalleryNameError("cannot save \"" + fileName + "\" into the album \"" + album + "\": not a file name");
  return AppPaths::PicturesPath() / album / leaf;
}

}  // namespace

void Gallery::RemoveStaleTemporaries(const std::string& album) {
  // "x" only stands in for a file name that passes the check; parent_path drops it again.
  File::RemoveStaleTemporaries(Resolve(album, "x").parent_path());
}

std::string Gallery::PicturePath(const std::string& album, const std::string& fileName) {
  return Resolve(album, fileName).string();
}

namespace {

// The album folder beneath the pictures folder, made when missing; a link in the album's
// place is refused, so a save never lands outside the pictures folder.
void PrepareAlbum(const fs::path& target) {
  const fs::path root = AppPaths::PicturesPath();
  std::error_code error;
  fs::create_directories(root, error);
  try {
    // Thrown inside the try so that a failure on either folder gets the same message, with its
    // error code kept.
    if (error) throw std::system_error(error, root.string());
    OpenFolderBeneath(root, target.parent_path().filename(), true);
  } catch (const std::system_error& failure) {
    throw std::system_error(failure.code(), "cannot save " + target.string() + ": cannot create the album folder " +
                                                target.parent_path().string());
  }
}

Task<> Write(fs::path target, ByteBuffer bytes) {
  // Cuts the target back to "<album>/<leaf>", since the write takes a path relative to the
  // pictures folder.
  fs::path album = target.parent_path().filename();
  fs::path name = album / target.filename();
  return File::WriteAllBytesBeneathAsync(AppPaths::PicturesPath(), std::move(name), std::move(bytes));
}

}  // namespace

// The names are taken by value: the coroutine may outlive the caller's strings.
Task<> Gallery::SaveImageToGalleryAsync(ByteBuffer bytes, std::string album, std::string fileName) {
  fs::path target = Resolve(album, fileName);
  PrepareAlbum(target);
  co_await Write(target, std::move(bytes));
}

GalleryPermission Gallery::SaveImageToGallery(ByteBuffer bytes, const std::string& album,
                                              const std::string& fileName) {
  fs::path target = Resolve(album, fileName);
  PrepareAlbum(target);
  // The path and bytes are parameters, not captures: the coroutine keeps its parameters, while
  // captures would go with the lambda at the end of this statement.
  Forget([](fs::path path, ByteBuffer data) -> Task<> {
    try {
      co_await Write(path, std::move(data));
    } catch (const std::exception& error) {
      log::Error(std::string("Could not save the picture: ") + error.what());
    }
  }(target, std::move(bytes)));
  return GalleryPermission::Granted;
}

}  // namespace platform
