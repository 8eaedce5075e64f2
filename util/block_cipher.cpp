// AES-256 in ECB mode through OpenSSL's EVP interface, one block at a time.
#include "util/block_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int kBlock = 16;
constexpr int kKeyDigits = 64;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The key bytes, wiped when they go out of scope.
struct Key {
  // Value-initialised to zero because KeyFromText builds each byte by shifting digits into what is
  // already there.
  std::array<unsigned char, kKeyDigits / 2> bytes{};
  ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// On failure the key may be partly filled, so the caller must drop it, as ContextFor does by
// returning null.
bool KeyFromText(const char* text, Key& key) {
  if (text == nullptr) return false;
  for (int i = 0; i < kKeyDigits; ++i) {
    const int digit = HexDigitValue(text[i]);  // stops at a terminator, which is no digit
    if (digit < 0) return false;
    // The first digit of a pair ends up in the high half: for "3f" the byte is 0x03 after the
    // first digit and 0x3f after the second.
    key.bytes[static_cast<size_t>(i / 2)] =
        static_cast<unsigned char>((key.bytes[static_cast<size_t>(i / 2)] << 4) | digit);
  }
  return true;
}

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// A context ready for one direction with the key schedule set up; null when the key is bad.
Context ContextFor(const char* keyText, bool encipher) {
  // Needed only until EVP_CipherInit_ex has expanded it into the context, so every return from
  // here wipes the raw bytes.
  Key key;
  if (!KeyFromText(keyText, key)) return nullptr;
  Context context(EVP_CIPHER_CTX_new());
  // Padding must be off: with it on, OpenSSL holds back the latest block when deciphering, and
  // CipherBlock's check for a full block written would fail.
  if (!context ||
      EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.bytes.data(), nullptr, encipher ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
    return nullptr;
  }
  return context;
}

bool CipherBlock(EVP_CIPHER_CTX* context, const unsigned char* in, unsigned char* out) {
  int written = 0;
  // Without padding a whole block goes in and a whole block comes out, so no final call is needed
  // to flush the context.
  return EVP_CipherUpdate(context, out, &written, in, kBlock) == 1 && written == kBlock;
}

}  // namespace

int BlockEncipher(const char* keyText, const unsigned char* input, int length, unsigned char* output) {
  Context context = ContextFor(keyText, true);
  if (!context) return -2;
  int position = 0;
  for (; position < length; position += kBlock) {
    // The zero-filled copy completes a short last block without reading past the input. With
    // length 20 the second round copies 4 bytes and leaves 12 zeros, and the result is 32, so
    // output must have room for the rounded-up length. The copy holds plain text and is wiped
    // before the result is checked.
    unsigned char block[kBlock] = {};
    std::memcpy(block, input + position, static_cast<size_t>(std::min(kBlock, length - position)));
    const bool ok = CipherBlock(context.get(), block, output + position);
    OPENSSL_cleanse(block, sizeof block);
    if (!ok) return -13;
  }
  return std::max(position, 0);
}

int BlockDecipher(const char* keyText, const unsigned char* input, int length, unsigned char* output) {
  // Checked before the key, so a wrong length gives -15 even when the key text is bad too.
  if (length % kBlock != 0) return -15;
  Context context = ContextFor(keyText, false);
  if (!context) return -2;
  for (int position = 0; position < length; position += kBlock) {
    if (!CipherBlock(context.get(), input + position, output + position)) return -14;
  }
  return 0;
}

std::string DecipheredText(const unsigned char* output, int length) {
  if (length <= 0) return {};
  const void* zero = std::memchr(output, 0, static_cast<size_t>(length));
  // A text that filled its last block exactly has no zero byte after it; its end is then the
  // length itself.
  const size_t size = zero != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - output)
                                      : static_cast<size_t>(length);
  return std::string(reinterpret_cast<const char*>(output), size);
}
