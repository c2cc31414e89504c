#pragma once
// Hashes and detached signatures (libsodium): SHA-256 of a file's bytes, and Ed25519
// signatures checked against a set of trusted public keys, so keys can be rotated.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using PublicKey = std::array<std::uint8_t, 32>;
using SignatureBytes = std::array<std::uint8_t, 64>;

// `bytes` as lower-case hex digits.
std::string ToHex(std::span<const std::uint8_t> bytes);

// Lower-case hex of the SHA-256 of `bytes`.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);
// Whether `text` is such a digest: 64 lower-case hex digits.
bool IsSha256Hex(std::string_view text);

// A SHA-256 digest kept as its 32 bytes: a third of the memory of its hex text, which
// counts in a catalogue that names a hundred thousand files.
struct Sha256Digest {
  std::array<std::uint8_t, 32> bytes{};

  // What 64 lower-case hex digits spell (IsSha256Hex); none for any other text.
  static std::optional<Sha256Digest> OfHex(std::string_view hex);
  std::string Hex() const { return ToHex(bytes); }
  friend bool operator==(const Sha256Digest&, const Sha256Digest&) = default;
};

// SHA-256 of bytes that come in pieces (a download as it arrives).
class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;
  void Update(std::span<const std::uint8_t> bytes);
  // Back to the hash of nothing.
  void Reset();
  // Lower-case hex of the bytes so far; the stream can go on afterwards.
  std::string Hex() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Hex digits (either case) as bytes; none for an odd length or a character that is not a
// hex digit, or a length other than `size` bytes.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text, std::size_t size);

// True when `signature` is a valid Ed25519 signature of `message` by one of `keys`.
bool VerifiedByAny(std::span<const std::uint8_t> message, const SignatureBytes& signature,
                   std::span<const PublicKey> keys);

// Signing, for tools and tests that publish: the Ed25519 key pair of a 32-byte seed.
using KeySeed = std::array<std::uint8_t, 32>;
PublicKey PublicKeyOf(const KeySeed& seed);
SignatureBytes SignDetached(std::span<const std::uint8_t> message, const KeySeed& seed);

}  // namespace platform
