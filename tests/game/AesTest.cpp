// The save cipher: block and Base64 lengths, round trips, strict decoding, and
// fixed ciphertexts. The first fixed vector was computed outside the game
// (Python's hashlib.pbkdf2_hmac and the openssl command line) with settings of
// the test's own, so it pins the algorithm; the second is made with the
// build's settings, so a changed setting that would orphan every save fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "game/entity/UserProgress.h"
#include "game/tools/AES.h"

using App::Entity::UserProgress;
using App::Tools::AES;

namespace {

// These three settings belong to the test alone and reach the cipher through EncryptWith and
// DecryptWith. Changing one character of them makes the fixed ciphertexts below wrong. The vector
// is exactly 16 characters, one cipher block.
constexpr const char* kPassword = "password-of-twenty!!";
constexpr const char* kSalt = "salt-of-twenty-chars";
constexpr const char* kVector = "vector-16-bytes!";
// 54 bytes of JSON, so it fills four 16-byte blocks (64 bytes) after padding and 88 Base64
// characters.
constexpr const char* kNewRecord = R"({"ruby":0,"achievements":[],"levels":[],"boosters":[]})";

TEST(Aes, MatchesAnIndependentlyComputedCiphertext) {
    struct Case {
        std::string plain, cipher;
    };
    // The accented text has 11 letters but 13 bytes in UTF-8, still one block, hence 24 Base64
    // characters. Empty text must give an empty result in both directions, not a block of padding.
    const Case cases[] = {
        {kNewRecord,
         "BqfzjjV3OPmoodm7ZiCRuTLm1axfag+/PpRjqpr4jIZh5whPpIKM0H8krUWlRGGsWLBw0NOkItHQrJfaYIN0/w=="},
        {"h\xC3\xA9llo w\xC3\xB6rld", "u04iUnmEqufVrZ350zK+1A=="},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        // Both directions are compared with fixed text, because a mistake made equally in
        // encrypting and decrypting would cancel out in a round trip.
        EXPECT_EQ(AES::EncryptWith(c.plain, kPassword, kSalt, kVector), c.cipher);
        EXPECT_EQ(AES::DecryptWith(c.cipher, kPassword, kSalt, kVector), c.plain);
    }
}

// Saves already written with the build's settings must stay readable: if this
// fails, the settings or the cipher changed and every existing save is lost.
TEST(Aes, BuildSettingsStillGiveTheShippedCiphertext) {
    // The two literals are joined by the compiler with nothing between them; a stray space or a
    // reordered key would give another ciphertext.
    const std::string saved =
        R"({"ruby":125,"achievements":[{"key":"lighting","level":2,"reward":1}],"levels":[{"key":"1","score":420}],)"
        R"("boosters":[{"key":"freeze","count":3}]})";
    const std::string cipher =
        "f2PhNcl7IxdLhujJqopnvcYihwrEIeVAYhMNKpJuA2FTc8IrvHAWjxQtiznIN38/"
        "GZFXhf9DFy1S7JnYSvadyZuPIqyhh6Uxu5uIHvY/"
        "HgKinQE1Vfi4JnNbkf1+4M7RXQz4i0J6qRp9IU3lLybnB+ERnhXjl6SfoXRa500uRcBLPh3L4W7jp0YvtLTKKoEO";
    // Only the password is passed, so the remaining settings are left to AES, unlike in the test
    // above.
    EXPECT_EQ(AES::Encrypt(saved, UserProgress::password), cipher);
    EXPECT_EQ(AES::Decrypt(cipher, UserProgress::password), saved);
    EXPECT_EQ(AES::Encrypt(std::string(kNewRecord), UserProgress::password),
              "iW6txCCN2u7tPQGlx3mILNTGbBg3LX9GuQwUcTphnxFhCgjztNrihRZHqwmSE7wzX++arIIS51X4LZVU+UjftA==");
}

TEST(Aes, PadsToWholeBlocksAndWritesPaddedBase64) {
    struct Case {
        size_t plain, cipherBytes, base64;
    };
    // Bytes round up to a multiple of 16 and Base64 takes 4 characters per started group of 3
    // bytes: 17 becomes 32 bytes, 11 groups, 44 characters. A text of exactly 16 bytes stays at
    // 16, as full blocks get no extra padding block.
    const Case cases[] = {{0, 0, 0},    {1, 16, 24},  {15, 16, 24}, {16, 16, 24},
                          {17, 32, 44}, {32, 32, 44}, {33, 48, 64}, {48, 48, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        std::string text = AES::Encrypt(std::string(c.plain, 'a'), UserProgress::password);
        EXPECT_EQ(text.size(), c.base64);
        EXPECT_EQ(AES::FromBase64(text).size(), c.cipherBytes);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        // 16 and 32 bytes leave a remainder and end in '=', 48 does not. The condition also skips
        // the empty text, on which back() would be undefined.
        if (c.cipherBytes % 3 != 0) {
            EXPECT_EQ(text.back(), '=');
        }
    }
}

TEST(Aes, RoundTripsRandomTextsThatDoNotEndInNul) {
    // PAIRHUNT_TEST_SEED=<n> repeats a run.
    const char* fixed = std::getenv("PAIRHUNT_TEST_SEED");
    // A value that is not a number parses as 0, which is still a repeatable seed.
    unsigned seed = fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
    std::printf("Aes.RoundTripsRandomTextsThatDoNotEndInNul seed %u\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int i = 0; i < 40; ++i) {
        // Lengths run from 0 to 69, so from no block up to five.
        std::string text(rng() % 70, '\0');
        for (auto& ch : text) ch = static_cast<char>(rng() % 256);
        if (!text.empty() && text.back() == '\0') text.back() = 'x';
        EXPECT_EQ(AES::Decrypt(AES::Encrypt(text, UserProgress::password), UserProgress::password), text);
    }
    // A trailing NUL is indistinguishable from padding and is lost; inner NULs stay.
    EXPECT_EQ(
        AES::Decrypt(AES::Encrypt(std::string("a\0b\0", 4), UserProgress::password), UserProgress::password),
        std::string("a\0b", 3));
}

TEST(Aes, ByteAndTextFormsAgree) {
    std::string text = "progress \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    // Copying through iterators keeps the bytes above 0x7F unchanged even where plain char is
    // signed.
    std::vector<unsigned char> bytes(text.begin(), text.end());
    EXPECT_EQ(AES::Encrypt(bytes, UserProgress::password), AES::Encrypt(text, UserProgress::password));
}

TEST(Aes, RefusesTextThatIsNotBase64OrNotWholeBlocks) {
    const std::string good = AES::Encrypt(std::string("0123456789abcdef"), UserProgress::password);
    struct Case {
        std::string text, messagePart;
    };
    // The newline case replaces one character instead of adding one, so the length stays 24 and
    // the alphabet check has to catch it.
    const Case cases[] = {
        {"abc", "multiple of 4"},
        {"ab!d", "alphabet"},
        {"ab=d", "alphabet"},
        {"a===", "alphabet"},
        {good.substr(0, 20) + "\n" + good.substr(21), "alphabet"},
        {"QUJD", "whole number of 16-byte blocks"},  // 3 bytes
        {good + AES::ToBase64("x"), "alphabet"},     // padding in the middle
        {AES::ToBase64(std::string(17, 'x')), "whole number of 16-byte blocks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A try block is used because the message is checked too; an exception of another type
        // escapes and fails the test.
        try {
            AES::Decrypt(c.text, UserProgress::password);
            ADD_FAILURE() << "no error";
        } catch (const AES::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(Aes, AWrongPasswordGivesOtherBytesNotTheText) {
    std::string cipher = AES::Encrypt(std::string(kNewRecord), UserProgress::password);
    // Decrypt has to return here, not throw: a wrong password is not reported, so a caller must
    // judge the resulting bytes itself.
    EXPECT_NE(AES::Decrypt(cipher, "another-password-xyz"), kNewRecord);
}

TEST(Aes, Base64MatchesTheStandardTable) {
    struct Case {
        std::string bytes, text;
    };
    // The last case reaches the end of the table: FF FE FD splits into the 6-bit values 63, 63,
    // 59, 61, which are '/', '/', '7', '9'.
    const Case cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                          {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFF\xFE\xFD", "//79"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AES::ToBase64(c.bytes), c.text);
        EXPECT_EQ(AES::FromBase64(c.text), c.bytes);
    }
}

}  // namespace
