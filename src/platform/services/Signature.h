#pragma once
// Hashes and detached signatures (libsodium): SHA-256 of a file's bytes, and Ed25519
// signatures checked against a set of trusted public keys, so keys can be rotated.
#include <array>
#include <cstddef>
#include <cstdint>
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
