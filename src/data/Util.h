#pragma once

#include <string>

// Static helpers shared by the game: the condition and cost language, text helpers, the player name and the
// record cipher.
class Util {
public:
    // Record cipher: JSON text to XXTEA-enciphered Base64 and back; the empty text when it does not decipher.
    static std::string EncryptString(const std::string& plain, const std::string& key);
    static std::string DecryptString(const std::string& stored, const std::string& key);
};
