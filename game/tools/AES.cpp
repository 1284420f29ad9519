// The save cipher on OpenSSL: PBKDF2-HMAC-SHA1 for the key, AES-CBC with the
// library's padding switched off (the zero padding is ours), Base64 by hand so
// that decoding can be strict about what it accepts.
#include "game/tools/AES.h"

#include <openssl/evp.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#if !defined(PAIRHUNT_SAVE_SALT) || !defined(PAIRHUNT_SAVE_VI)
#error "save cipher settings missing: config/save_cipher.cmake must set SAVE_SALT_KEY and SAVE_VI_KEY"
#endif

// The -1 leaves out the terminating NUL that sizeof counts in a string literal, so a setting of
// the wrong length stops the build instead of producing unreadable saves at run time.
static_assert(sizeof(PAIRHUNT_SAVE_SALT) - 1 == 20, "SAVE_SALT_KEY must be 20 characters");
static_assert(sizeof(PAIRHUNT_SAVE_VI) - 1 == 16, "SAVE_VI_KEY must be 16 characters");

namespace App::Tools {

// Both are pointers to literals, constant-initialized, so they are usable even from the
// initializers of other static objects. EncryptWith and DecryptWith receive them as string views,
// whose length is measured up to the first NUL.
const char* const AES::SaltKey = PAIRHUNT_SAVE_SALT;
const char* const AES::VIKey = PAIRHUNT_SAVE_VI;

namespace {

constexpr int kIterations = 1000;
constexpr size_t kBlock = 16;
// 128 / 8 = 16 bytes, the amount EVP_aes_128_cbc reads from the key pointer in Crypt without being
// told a length.
constexpr size_t kKeyBytes = AES::KeyLength / 8;
static_assert(AES::KeyLength == 128, "the save cipher is AES-128");

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key of a password and salt. Deriving it takes 1000 rounds of HMAC, the
// bulk of a save; a key once derived is kept for the run (the ciphertext is
// the same either way).
std::array<unsigned char, kKeyBytes> DeriveKey(std::string_view password, std::string_view salt) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::array<unsigned char, kKeyBytes>> known;
    // The lock is held through the derivation as well, so two threads asking for the same new key
    // derive it once and the second finds it in the map.
    std::lock_guard lock(mutex);
    // The id owns copies because the views may not outlive the call. Keeping the two strings apart
    // also keeps "ab" with "c" distinct from "a" with "bc".
    auto id = std::make_pair(std::string(password), std::string(salt));
    if (auto it = known.find(id); it != known.end()) return it->second;
    // Bounds the map: the check comes before the insertion, so it holds at most 17 keys and the
    // next new one empties it first. Callers are unaffected, since keys are returned by value.
    if (known.size() > 16) known.clear();
    std::array<unsigned char, kKeyBytes> key{};
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()),
                               static_cast<int>(salt.size()), kIterations, static_cast<int>(key.size()),
                               key.data()) != 1)
        throw AES::Error("key derivation failed");
    // Reached only after a successful derivation, so a failed one is never remembered.
    known.emplace(std::move(id), key);
    return key;
}

// Runs AES-128-CBC over whole blocks in one direction, without padding.
std::string Crypt(bool encrypt, std::string_view input, std::string_view password, std::string_view salt,
                  std::string_view vector) {
    // OpenSSL takes the vector as a bare pointer and reads 16 bytes from it; a shorter view would
    // be read past its end.
    if (vector.size() != kBlock) throw AES::Error("the initialization vector must be 16 bytes");
    auto key = DeriveKey(password, salt);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw AES::Error("cipher context could not be made");
    auto iv = reinterpret_cast<const unsigned char*>(vector.data());
    // Padding is switched off after the cipher is chosen. Left on, encryption would append a
    // further block to whole-block input, and decryption would reject the zero-filled text.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        throw AES::Error("cipher could not be set up");
    // One block more than the input is the most an update may write; the resize below cuts the
    // string to what was really produced.
    std::string out(input.size() + kBlock, '\0');
    int written = 0, last = 0;
    auto outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), outBytes + written, &last) != 1)
        throw AES::Error("cipher failed");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: 'A' gives 0, 'a' 26, '0' 52. Anything else, '=' included, gives -1.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string AES::ToBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 3 <= size because size() - 3 would wrap around for inputs shorter than three
    // bytes.
    for (; i + 3 <= bytes.size(); i += 3) {
        // Without the unsigned casts, a byte of 0x80 or above could be sign-extended and overwrite
        // the bits of its neighbours.
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left. "Ma" gives v = 0x4D6100, hence sextets 19, 22 and 4 and the
        // text "TWE="; "M" alone gives "TQ==".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string AES::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0)
        throw Error("not Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool lastQuad = i + 4 == text.size();
        int pad = 0;
        // "TWE=" has pad 1 and "TQ==" pad 2. A '=' anywhere else, as in "TQ=A" or an earlier
        // group, is not counted and fails in Sextet below.
        if (lastQuad) pad = (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=');
        unsigned v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding places contribute six zero bits, so v is always 24 bits wide and the byte
            // shifts below need no special case.
            int s = (k >= 4 - static_cast<size_t>(pad)) ? 0 : Sextet(c);
            if (s < 0)
                throw Error("not Base64: character " + std::to_string(i + k) +
                            " is not in the Base64 alphabet");
            v = (v << 6) | static_cast<unsigned>(s);
        }
        out += static_cast<char>((v >> 16) & 0xFF);
        // Each '=' stands for one missing byte: pad 1 yields two bytes, pad 2 only the first.
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

std::string AES::EncryptWith(std::string_view bytes, std::string_view password, std::string_view salt,
                             std::string_view vector) {
    // Zero padding up to whole blocks; an input of whole blocks (or empty) gets none.
    std::string padded(bytes);
    // Rounds up: 17 bytes become (17 + 15) / 16 * 16 = 32, while 16 stay 16. The original length
    // is not stored.
    padded.resize((padded.size() + kBlock - 1) / kBlock * kBlock, '\0');
    return ToBase64(Crypt(true, padded, password, salt, vector));
}

std::string AES::DecryptWith(std::string_view text, std::string_view password, std::string_view salt,
                             std::string_view vector) {
    std::string cipher = FromBase64(text);
    // Checked before Crypt, where a partial block would only surface as a general cipher failure
    // with padding off.
    if (cipher.size() % kBlock != 0)
        throw Error("ciphertext of " + std::to_string(cipher.size()) +
                    " bytes is not a whole number of 16-byte blocks");
    std::string plain = Crypt(false, cipher, password, salt, vector);
    while (!plain.empty() && plain.back() == '\0') plain.pop_back();
    return plain;
}

std::string AES::Encrypt(std::string_view value, std::string_view password) {
    return EncryptWith(value, password, SaltKey, VIKey);
}

std::string AES::Encrypt(const std::vector<unsigned char>& value, std::string_view password) {
    // The view borrows the vector's bytes for the call and carries their count, so zero bytes
    // inside the value do not end it early.
    return Encrypt(std::string_view(reinterpret_cast<const char*>(value.data()), value.size()), password);
}

std::string AES::Decrypt(std::string_view value, std::string_view password) {
    return DecryptWith(value, password, SaltKey, VIKey);
}

}  // namespace App::Tools
