// The cipher of the saved progress: AES-128 in CBC mode with a key derived
// from a password (PBKDF2 with HMAC-SHA1, 1000 iterations, the build's salt)
// and the build's fixed initialization vector, zero padding, and standard
// Base64 with "=" padding for the text form.
//
// The salt and the vector are build settings (config/save_cipher.cmake); a
// save can only be read with the settings it was written with. The class holds
// no state: every call derives the key again.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace App::Tools {

class AES {
  public:
    // Bits of the derived key. Fixed: a different length would make every
    // existing save unreadable.
    static constexpr int KeyLength = 128;

    // A text that cannot be decrypted: not Base64, or not whole 16-byte blocks.
    class Error : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // Encrypts the UTF-8 bytes of `value` and returns Base64 text.
    static std::string Encrypt(std::string_view value, std::string_view password);
    static std::string Encrypt(const std::vector<unsigned char>& value, std::string_view password);
    // The inverse of Encrypt. Trailing NUL characters (the zero padding) are
    // removed. A wrong password gives unreadable bytes, not an error. Throws
    // AES::Error for text that is not Base64 or not whole blocks.
    static std::string Decrypt(std::string_view value, std::string_view password);

    // The same steps with a salt and vector of the caller's (tests of the
    // cipher itself against independently computed vectors).
    static std::string EncryptWith(std::string_view bytes, std::string_view password, std::string_view salt,
                                   std::string_view vector);
    static std::string DecryptWith(std::string_view text, std::string_view password, std::string_view salt,
                                   std::string_view vector);

    // Standard Base64 with "=" padding and no line breaks, and its strict
    // inverse (no whitespace, padding only at the end, length a multiple of 4).
    static std::string ToBase64(std::string_view bytes);
    static std::string FromBase64(std::string_view text);

  private:
    static const char* const SaltKey;
    static const char* const VIKey;
};

}  // namespace App::Tools
