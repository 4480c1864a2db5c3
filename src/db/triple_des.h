#pragma once
// The block cipher of the saved-logins file: DES and three-key Triple DES
// (EDE) in electronic-codebook mode over 8-byte blocks, computed by the
// system's crypto library.
#include <memory>

struct evp_cipher_ctx_st;

// One DES key in one direction.
class wxDES {
public:
    wxDES();
    ~wxDES();
    wxDES(const wxDES&) = delete;
    wxDES& operator=(const wxDES&) = delete;

    // `key` points at 8 bytes; parity bits are ignored. `decrypt` 1 deciphers.
    void wxInitDES(const unsigned char* key, char decrypt);
    // One 8-byte block; `in` and `out` may be the same buffer.
    void ProcessBlock(const unsigned char* in, unsigned char* out);

private:
    evp_cipher_ctx_st* m_ctx = nullptr;
};

// Three-key Triple DES: enciphering is E(K3, D(K2, E(K1, P))), deciphering
// D(K1, E(K2, D(K3, C))).
class wxTripleDES {
public:
    // `key` points at 24 bytes: K1, K2, K3.
    wxTripleDES(const unsigned char* key, bool decrypt);
    ~wxTripleDES();
    wxTripleDES(const wxTripleDES&) = delete;
    wxTripleDES& operator=(const wxTripleDES&) = delete;

    void ProcessBlock(const unsigned char* in, unsigned char* out);

    bool decrypt;

private:
    evp_cipher_ctx_st* m_ctx = nullptr;
};
