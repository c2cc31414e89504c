/*
 * Turns key text and published bytes into a decision: a parsed document or a CatalogueRefused. The
 * caller passes the parsed keys in a CatalogueCheck, and AcceptPublished runs its tests in a fixed
 * order, each relying on the ones before it. Nothing is kept between calls.
 */
#include "content/CatalogueTrust.h"

#include <algorithm>

#include "platform/base/BoundedFile.h"
#include "platform/base/Log.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<platform::PublicKey> ParseTrustedKeys(std::string_view text, std::string_view origin) {
  std::vector<platform::PublicKey> keys;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // For "ab\ncd", end is 2 and three characters go. On a last line without a newline end + 1
    // passes the size, and remove_prefix beyond the end is undefined, hence the cap.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Blank and comment lines count too, so the number in the warning matches the file.
    ++number;
    line = Trimmed(line.substr(0, std::min(line.find('#'), line.size())));
    if (line.empty()) continue;
    const auto bytes = platform::FromHex(line, 32);
    if (!bytes) {
      platform::log::Warning(std::string(origin) + ":" + std::to_string(number) +
                             ": not a public key (64 hex digits); the line is skipped");
      continue;
    }
    platform::PublicKey key;
    std::copy(bytes->begin(), bytes->end(), key.begin());
    keys.push_back(key);
  }
  return keys;
}

std::vector<platform::PublicKey> ReadTrustedKeys(const std::filesystem::path& assets) {
  const auto file = assets / "catalogue" / "keys.txt";
  std::error_code error;
  // With an error code, exists() returns false on failure, so a path that cannot be examined
  // trusts no key either.
  if (!std::filesystem::exists(file, error)) return {};
  return ParseTrustedKeys(platform::ReadBoundedFile(file, 1u << 16), file.string());
}

bool HasExpired(const CatalogueDocument& document, std::int64_t now) {
  // The bound is inclusive: an expiry of 1000 still holds at 999 and has passed at 1000. A
  // document without an expiry never expires here.
  return document.expires && *document.expires <= now;
}

std::shared_ptr<const CatalogueDocument> AcceptPublished(std::span<const std::uint8_t> bytes,
                                                         std::string_view signature, const CatalogueCheck& check,
                                                         std::string_view origin) {
  const std::string where(origin);
  if (bytes.size() > CatalogueDocument::kMaxBytes)
    throw CatalogueRefused(where + ": refused: the document holds " + std::to_string(bytes.size()) +
                           " bytes, more than its cap of " + std::to_string(CatalogueDocument::kMaxBytes));
  // Trimming lets a signature file end in a newline.
  const auto raw = platform::FromHex(Trimmed(signature), 64);
  if (!raw) throw CatalogueRefused(where + ": refused: its signature is not 128 hex digits");
  platform::SignatureBytes detached;
  std::copy(raw->begin(), raw->end(), detached.begin());
  if (check.keys.empty()) throw CatalogueRefused(where + ": refused: the app trusts no signing key");
  if (!platform::VerifiedByAny(bytes, detached, check.keys))
    throw CatalogueRefused(where + ": refused: the signature does not match the document with any trusted key");
  std::shared_ptr<const CatalogueDocument> document;
  try {
    document = ReadCatalogueDocument(bytes, origin);
  } catch (const CatalogueError& error) {
    // Only CatalogueError is translated; other exceptions pass through unchanged.
    throw CatalogueRefused(std::string("refused: ") + error.what());
  }
  // Without this test HasExpired would let a document with no expiry through for ever.
  if (!document->expires) throw CatalogueRefused(where + ": refused: a served document must carry an expiry time");
  // An equal version passes, so the current document can be accepted again: with 7 trusted, 7 and
  // 8 pass and 6 is refused.
  if (document->version < check.trustedVersion)
    throw CatalogueRefused(where + ": refused: version " + std::to_string(document->version) +
                           " is older than the trusted version " + std::to_string(check.trustedVersion));
  if (!check.allowExpired && HasExpired(*document, check.now))
    throw CatalogueRefused(where + ": refused: it expired " + std::to_string(check.now - *document->expires) +
                           " seconds ago (version " + std::to_string(document->version) + ")");
  return document;
}
