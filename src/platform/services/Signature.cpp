/*
 * Wraps libsodium for hex text, SHA-256 and Ed25519. The hashing and signing entry points go
 * through StartSodium first, while the hex helpers need no library set-up. Digests leave as
 * lower-case hex from ToHex, the one spelling IsSha256Hex accepts, so they can be compared as
 * plain text. The signing functions rebuild the secret key from the seed for each call and wipe it
 * before returning.
 */
#include "platform/services/Signature.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {
void StartSodium() {
  // Idempotent and thread-safe after the first call; -1 only when no random source exists.
  static const bool ready = sodium_init() >= 0;
  // The result of the one attempt is kept, so after a failure every later call throws as well.
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

// Takes either case and returns -1 for any other character, which callers must rule out before
// combining digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (std::uint8_t byte : bytes) {
    // High half first: 0xA7 gives 10 and then 7, so "a7".
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
  StartSodium();
  std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
  return ToHex(digest);
}

// Upper case is refused so that one digest has one spelling; otherwise equal digests could differ
// as texts.
bool IsSha256Hex(std::string_view text) {
  return text.size() == 2 * crypto_hash_sha256_BYTES &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<Sha256Digest> Sha256Digest::OfHex(std::string_view hex) {
  // After this check HexDigit cannot return -1, so the loop combines digits untested: "a7" becomes
  // 10 << 4 | 7 = 167.
  if (!IsSha256Hex(hex)) return std::nullopt;
  Sha256Digest digest;
  for (std::size_t i = 0; i < digest.bytes.size(); ++i)
    digest.bytes[i] = static_cast<std::uint8_t>(HexDigit(hex[2 * i]) << 4 | HexDigit(hex[2 * i + 1]));
  return digest;
}

struct Sha256Stream::State {
  crypto_hash_sha256_state sodium;
};

Sha256Stream::Sha256Stream() : state_(std::make_unique<State>()) { Reset(); }
// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares it.
Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::Update(std::span<const std::uint8_t> bytes) {
  crypto_hash_sha256_update(&state_->sodium, bytes.data(), bytes.size());
}

void Sha256Stream::Reset() {
  StartSodium();
  crypto_hash_sha256_init(&state_->sodium);
}

std::string Sha256Stream::Hex() const {
  // Finalising uses up a hash state, so it is done on a copy and Update can continue on the
  // original.
  crypto_hash_sha256_state copy = state_->sodium;
  std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256_final(&copy, digest.data());
  return ToHex(digest);
}

std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text, std::size_t size) {
  // Rules out odd lengths too, and keeps the index 2 * i + 1 inside the text.
  if (text.size() != 2 * size) return std::nullopt;
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return bytes;
}

bool VerifiedByAny(std::span<const std::uint8_t> message, const SignatureBytes& signature,
                   std::span<const PublicKey> keys) {
  // The keys are tried in order and the first match ends the search; with no keys the answer is
  // false.
  StartSodium();
  for (const PublicKey& key : keys)
    if (crypto_sign_verify_detached(signature.data(), message.data(),
                                    message.size(), key.data()) == 0)
      return true;
  return false;
}

namespace {
// Fills `key` with the public half and returns the secret half, which the caller has to wipe once
// done.
std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> SecretKeyOf(const KeySeed& seed, PublicKey& key) {
  StartSodium();
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret;
  crypto_sign_seed_keypair(key.data(), secret.data(), seed.data());
  return secret;
}
}  // namespace

PublicKey PublicKeyOf(const KeySeed& seed) {
  PublicKey key;
  auto secret = SecretKeyOf(seed, key);
  // sodium_memzero is used since a compiler may drop a plain memset on memory that is not read
  // again.
  sodium_memzero(secret.data(), secret.size());
  return key;
}

SignatureBytes SignDetached(std::span<const std::uint8_t> message, const KeySeed& seed) {
  PublicKey key;
  auto secret = SecretKeyOf(seed, key);
  SignatureBytes signature;
  // The null pointer skips the length output; an Ed25519 signature has a fixed 64 bytes.
  crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), secret.data());
  sodium_memzero(secret.data(), secret.size());
  return signature;
}

}  // namespace platform
