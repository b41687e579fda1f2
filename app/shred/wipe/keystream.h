#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace tessivane {

// Random bytes for overwriting: an AES-128-CTR keystream (OpenSSL), keyed
// from the system's random source on first use. One instance belongs to one
// thread at a time.
class Keystream {
public:
    Keystream() = default;
    ~Keystream();
    Keystream(const Keystream&) = delete;
    Keystream& operator=(const Keystream&) = delete;

    // Keys the stream, once; raises WipeError when the random source or the
    // cipher cannot be had.
    void seed();
    // Replaces the bytes with keystream: counter mode over any known content
    // gives output as unpredictable as the keystream itself. Seeds first when
    // needed.
    void randomise(std::uint8_t* data, std::size_t size);

private:
    EVP_CIPHER_CTX* m_ctx = nullptr;
};

// A name of `length` letters and digits drawn from the keystream: it says
// nothing of the name it stands in for.
std::string RandomName(Keystream& random, std::size_t length);

} // namespace tessivane
