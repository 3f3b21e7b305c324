#pragma once
// The shared cipher fixtures (tests/fixtures/shared/cipher): each row of vectors.tsv names a text
// (<name>.plain) and gives the salt and vector, in hex, and the Base64 text it enciphers to under the
// fixtures' pass phrase. The game, the browser build and the cipher tool are all checked against them.

#include <string>
#include <vector>

namespace testsupport {

// Test data, stated in the fixtures' README.
inline const std::string kCipherFixturePass = "Zq7Lm2Xp9Rt4Vb8N";

struct CipherVector {
    std::string name, saltHex, ivHex, base64;
};

// A file of the fixtures' folder, by name.
std::string cipherFixturePath(const std::string& name);
// The rows of vectors.tsv, in order; a malformed row is a test failure.
std::vector<CipherVector> cipherVectors();

}  // namespace testsupport
