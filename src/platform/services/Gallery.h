#pragma once
// Gallery: saves image bytes into a named album of the user's pictures. On the desktop
// the album is the folder <pictures>/<album>, created when missing, and the picture is
// the last part of the file name given (so "skins/a.png" lands as "a.png").
#include <stdexcept>
#include <string>

#include "platform/async/Task.h"
#include "platform/base/ByteBuffer.h"

namespace platform {

// The state of the permission to write into the gallery, as the save call found it.
enum class GalleryPermission { Denied, Granted, ShouldAsk };

// A name that cannot be saved in an album (empty, "." or "..", or leaving the album).
class GalleryNameError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class Gallery {
 public:
  // Checks the names at once (throwing GalleryNameError), creates the album folder, then
  // writes the bytes unchanged and atomically on a worker and returns without waiting;
  // a failed write is logged with the file's path. The desktop always grants permission.
  static GalleryPermission SaveImageToGallery(ByteBuffer bytes, const std::string& album,
                                              const std::string& fileName);
  // The same save as a task that completes on the main thread once the file is really
  // written, and fails (std::system_error naming the file or the album folder) when it
  // cannot be; nothing is logged here, and a failed write leaves no partial file. The names
  // are checked before anything is written (GalleryNameError). No permission answer: the
  // caller learns the outcome from the task.
  static Task<> SaveImageToGalleryAsync(ByteBuffer bytes, std::string album, std::string fileName);

  // Removes what writes killed part-way left in the album's folder (see
  // File::RemoveStaleTemporaries); call at start-up. A missing album is nothing to do.
  static void RemoveStaleTemporaries(const std::string& album);

  // Where a picture with these names is stored; throws GalleryNameError as above.
  static std::string PicturePath(const std::string& album, const std::string& fileName);
};

}  // namespace platform
