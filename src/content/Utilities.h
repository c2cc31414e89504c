#pragma once
// Utilities: reading a whole file out of the streaming assets, and handing a file on
// persistent storage to the content opener.
#include <string>

#include "platform/async/Task.h"
#include "platform/base/ByteBuffer.h"

namespace Loading {

class Utilities {
 public:
  Utilities() = delete;

  // Reads the streaming asset `fileName` (a name or a relative path) whole, as one buffer
  // (a large asset is a read-only mapping of the file, not a copy). Fails with
  // WebRequestException when the read fails (also for a link that leads out of the
  // streaming assets, and for a FIFO, device or folder, which are never waited on), and
  // with std::invalid_argument, before anything is read, for a name that is absolute or
  // climbs out of the streaming assets.
  // Calls may overlap; each completes on the main thread with its own bytes.
  static platform::Task<platform::ByteBuffer> GetFileDataBytes(std::string fileName);

  // Hands `path` to AndroidContentOpenerWrapper::OpenContent.
  static void OpenFileAtPath(const std::string& path);
};

}  // namespace Loading
