#pragma once
// CatalogueTrust: whether a published catalogue document may be used. It must carry a
// detached Ed25519 signature by one of the keys the app's assets trust
// (<assets>/catalogue/keys.txt), must not be older than the document trusted now (a
// rollback to an old catalogue), and must not have expired (a frozen one). The bundled
// document needs none of this: it is trusted as part of the package.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/CatalogueDocument.h"
#include "platform/services/Signature.h"

// A document refused; the message says why, naming its origin. The trusted one stays.
class CatalogueRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The trusted public keys: one key a line as 64 hex digits, '#' starts a comment. A line
// that is no key is logged and skipped; a missing file trusts no key.
std::vector<platform::PublicKey> ReadTrustedKeys(const std::filesystem::path& assets);
std::vector<platform::PublicKey> ParseTrustedKeys(std::string_view text, std::string_view origin);

struct CatalogueCheck {
  std::span<const platform::PublicKey> keys;
  // The version trusted now (the cached or bundled document's); a lower one is refused.
  std::int64_t trustedVersion = 0;
  // Seconds since the epoch; a document whose expiry is at or before it is refused.
  std::int64_t now = 0;
  // Whether an expired document is still taken (a cached one shown, with the offline label).
  bool allowExpired = false;
};

// Checks and reads a published document: the signature over `bytes` first (nothing
// unsigned is parsed), then the document, then its version and expiry. Throws
// CatalogueRefused (a CatalogueError's message included) naming `origin`.
std::shared_ptr<const CatalogueDocument> AcceptPublished(std::span<const std::uint8_t> bytes,
                                                         std::string_view signature, const CatalogueCheck& check,
                                                         std::string_view origin);

// True when `document` has expired at `now`.
bool HasExpired(const CatalogueDocument& document, std::int64_t now);
