// AES-256 enciphering of byte buffers in independent 16-byte blocks (ECB, no
// initialisation vector), as the free texts of the experiment information are
// stored. The format obscures those texts; it does not protect them.
//
// The key is a text of 64 hexadecimal digits (exactly the first 64 characters
// are read), two per key byte. The key text and the expanded key are never
// logged or kept after a call.
#pragma once

#include <string>

// Enciphers length bytes of input into output, a short last block completed
// with zero bytes. Returns the number of bytes written (length rounded up to a
// multiple of 16; 0 for 0), -2 for a bad key text, -13 when a block fails.
int BlockEncipher(const char* keyText, const unsigned char* input, int length, unsigned char* output);

// Deciphers length bytes (a multiple of 16, else -15 and nothing written) into
// output. Returns 0, -2 for a bad key text, -14 when a block fails. The zero
// bytes that completed the last block remain in the output.
int BlockDecipher(const char* keyText, const unsigned char* input, int length, unsigned char* output);

// The deciphered text: the bytes up to the first zero byte, never looking
// beyond the length deciphered.
std::string DecipheredText(const unsigned char* output, int length);
