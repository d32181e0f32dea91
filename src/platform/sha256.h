#pragma once
// SHA-256 through OpenSSL, which uses the processor's hash instructions.
#include <array>
#include <cstddef>
#include <cstdint>

struct evp_md_ctx_st;  // OpenSSL's EVP_MD_CTX

namespace mirn {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void Add(const void* data, std::size_t size);
  void Finish(std::array<std::uint8_t, 32>& out);

 private:
  evp_md_ctx_st* ctx_;
};

}  // namespace mirn
