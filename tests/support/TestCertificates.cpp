/*
 * Makes a throwaway certificate authority and a server certificate signed by it with OpenSSL, then
 * writes both certificates and the server's key as PEM files. Create drives the helpers in a fixed
 * order: key, certificate, issuer name, extensions, and the signature last, because it covers all
 * the rest. The authority's own key is never written, so nothing more can be signed with it once
 * Create returns. Failures the helpers check for are thrown as runtime_error.
 */
#include "support/TestCertificates.h"

#include <arpa/inet.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace test {
namespace {

// A fresh P-256 key, which the caller must free.
EVP_PKEY* NewKey() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  if (!key) throw std::runtime_error("no key for the test CA");
  return key;
}

// `value` is in OpenSSL's configuration syntax. The context supplies the issuer and the subject,
// from which "hash" and "keyid" are worked out.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) throw std::runtime_error("bad certificate extension " + value);
  X509_add_ext(cert, ext, -1);
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_EXTENSION_free(ext);
}

// The result has no issuer and no signature yet; the caller adds both and frees it.
X509* NewCertificate(const std::string& commonName, EVP_PKEY* key, long serial) {
  X509* cert = X509_new();
  // The field counts from zero: 2 means version 3, the one that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // Valid from an hour ago until a day from now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                             -1, 0);
  return cert;
}

// Writes the certificate if there is one, otherwise the private key, unencrypted.
void WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  const bool ok = cert ? PEM_write_X509(file, cert) == 1
                       : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(file);
  if (!ok) throw std::runtime_error("cannot write " + path);
}

bool IsIpAddress(const std::string& text) {
  unsigned char buffer[16];
  return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

}  // namespace

TestCertificates TestCertificates::Create(const std::string& folder, const std::vector<std::string>& names,
                                          const std::string& prefix) {
  EVP_PKEY* caKey = NewKey();
  X509* ca = NewCertificate("Brackwing Test CA", caKey, 1);
  X509_set_issuer_name(ca, X509_get_subject_name(ca));
  AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
  // Must come before the server's "keyid" extension, which copies this identifier from the
  // authority.
  AddExtension(ca, ca, NID_subject_key_identifier, "hash");
  X509_sign(ca, caKey, EVP_sha256());

  EVP_PKEY* serverKey = NewKey();
  X509* server = NewCertificate(names.empty() ? "server" : names.front(), serverKey, 2);
  X509_set_issuer_name(server, X509_get_subject_name(ca));
  std::string altNames;
  for (const std::string& name : names) {
    if (!altNames.empty()) altNames += ",";
    altNames += (IsIpAddress(name) ? "IP:" : "DNS:") + name;
  }
  AddExtension(server, ca, NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(server, ca, NID_ext_key_usage, "serverAuth");
  AddExtension(server, ca, NID_authority_key_identifier, "keyid");
  if (!altNames.empty()) AddExtension(server, ca, NID_subject_alt_name, altNames);
  X509_sign(server, caKey, EVP_sha256());

  TestCertificates files{folder + "/" + prefix + "-ca.pem", folder + "/" + prefix + "-cert.pem",
                         folder + "/" + prefix + "-key.pem"};
  WritePem(files.caFile, ca, nullptr);
  WritePem(files.certFile, server, nullptr);
  WritePem(files.keyFile, nullptr, serverKey);
  X509_free(server);
  X509_free(ca);
  EVP_PKEY_free(serverKey);
  EVP_PKEY_free(caKey);
  return files;
}

}  // namespace test
