#include "platform/sha256.h"

#include <new>
#include <openssl/evp.h>

namespace mirn {

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
  // Fetched once: a fetch per file costs more than hashing a small one.
  static EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  if (!ctx_ || !md || EVP_DigestInit_ex(ctx_, md, nullptr) != 1) {
    EVP_MD_CTX_free(ctx_);
    throw std::bad_alloc();
  }
}

Sha256::~Sha256() { EVP_MD_CTX_free(ctx_); }

void Sha256::Add(const void* data, std::size_t size) {
  if (size && EVP_DigestUpdate(ctx_, data, size) != 1) throw std::bad_alloc();
}

void Sha256::Finish(std::array<std::uint8_t, 32>& out) {
  unsigned int n = 0;
  if (EVP_DigestFinal_ex(ctx_, out.data(), &n) != 1 || n != out.size()) throw std::bad_alloc();
}

}  // namespace mirn
