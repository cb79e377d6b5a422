// A certificate authority made for one test run, and a server certificate it signed, written as
// PEM files into a folder: the loopback server presents the certificate and the client trusts
// only the authority.
#pragma once

#include <string>
#include <vector>

namespace test {

struct TestCertificates {
  std::string caFile;    // the authority's certificate, for the client's CA file
  std::string certFile;  // the server's certificate
  std::string keyFile;   // the server's private key

  // `names`: the DNS names and IP addresses the server certificate is valid for.
  static TestCertificates Create(const std::string& folder,
                                 const std::vector<std::string>& names = {"127.0.0.1", "localhost"},
                                 const std::string& prefix = "server");
};

}  // namespace test
