// A catalogue document: any bytes are either a document whose items all passed their
// checks or a clear refusal naming the origin. Each input is tried as published (signed in
// the harness, so the version and expiry checks run) and with a signature one bit off,
// which must always be refused.
#include <algorithm>
#include <set>

#include "FuzzSupport.h"
#include "content/CatalogueTrust.h"
#include "platform/base/Log.h"
#include "platform/services/Signature.h"

namespace {
constexpr std::string_view kOrigin = "fuzz://catalogue.json";

const platform::KeySeed& Seed() {
  static const platform::KeySeed seed = [] {
    platform::KeySeed bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
  }();
  return seed;
}

void CheckUsable(const CatalogueDocument& document) {
  if (document.mods.size() > CatalogueDocument::kMaxItems || document.skins.size() > CatalogueDocument::kMaxItems)
    __builtin_trap();
  for (const auto* items : {&document.mods, &document.skins}) {
    std::set<std::string> ids;
    for (const CatalogueItem& item : *items)
      if (!ids.insert(item.id).second || item.files.empty() || !item.record || !item.record->IsObject())
        __builtin_trap();
  }
}

bool Names(const std::exception& error) { return std::string_view(error.what()).find(kOrigin) != std::string_view::npos; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    platform::log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  platform::log::ClearCaptured();
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    CheckUsable(*ReadCatalogueDocument(bytes, kOrigin));
  } catch (const CatalogueError& error) {
    if (!Names(error)) __builtin_trap();
  }

  const platform::PublicKey key = platform::PublicKeyOf(Seed());
  CatalogueCheck check;
  check.keys = std::span(&key, 1);
  check.trustedVersion = 5;
  check.now = 1'800'000'000;
  const platform::SignatureBytes signature = platform::SignDetached(bytes, Seed());
  try {
    auto document = AcceptPublished(bytes, platform::ToHex(signature), check, kOrigin);
    if (document->version < check.trustedVersion || !document->expires || *document->expires <= check.now)
      __builtin_trap();
    CheckUsable(*document);
  } catch (const CatalogueRefused& error) {
    if (!Names(error)) __builtin_trap();
  }
  platform::SignatureBytes wrong = signature;
  wrong[size % wrong.size()] ^= 1;
  try {
    AcceptPublished(bytes, platform::ToHex(wrong), check, kOrigin);
    __builtin_trap();
  } catch (const CatalogueRefused& error) {
    if (!Names(error)) __builtin_trap();
  }
  return 0;
}
