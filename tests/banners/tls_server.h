/*
 * Accepts TLS connections one after another on a single thread and sends each completed handshake
 * the same short reply. The constructor makes a key and a self-signed certificate in memory, puts
 * both into the SSL context, opens the listener and starts the thread last. A test can then check
 * that a client refuses the certificate, or hand it certificate_pem() and expect success, with
 * answered() telling the two apart. The destructor stops and joins the thread before it frees what
 * the thread uses.
 */
#pragma once
// An https server on 127.0.0.1 with a certificate it made for itself a moment ago, which no
// authority vouches for: a client that checks certificates must refuse it. It answers every
// request whose handshake succeeds with "200 ok".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "test_server.h"

namespace gr::test {

class TlsServer {
  public:
    TlsServer() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        // The version field counts from zero, so 2 means X.509 version 3.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Validity starts a minute in the past, so a small clock difference does not make the
        // certificate "not yet valid", and ends in an hour.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equal to subject makes it self-signed. Signing comes last because the signature
        // covers the fields set above.
        X509_set_issuer_name(cert_, name);
        X509_sign(cert_, key_, EVP_sha256());
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, cert_);
        SSL_CTX_use_PrivateKey(ctx_, key_);

        // The port is filled in before the thread starts, so base() is usable once the constructor
        // returns, and early clients wait in the backlog.
        fd_ = loopback_listener(8, port_);
        thread_ = std::thread([this] { loop(); });
    }
    ~TlsServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
        SSL_CTX_free(ctx_);
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
    // The certificate, for a client that is told to trust it.
    std::string certificate_pem() const {
        // BIO_get_mem_data returns a pointer into the BIO's own buffer, so the text is copied
        // before the BIO is freed.
        BIO* b = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(b, cert_);
        char* data = nullptr;
        const long n = BIO_get_mem_data(b, &data);
        std::string pem(data, static_cast<size_t>(n));
        BIO_free(b);
        return pem;
    }
    // Counted after the reply is sent, so a client may hold its answer a moment before the number
    // rises.
    int answered() const { return answered_.load(); }

  private:
    void loop() {
        while (!stop_) {
            // A bare accept would block; the 50 ms poll lets the loop notice stop_ and the
            // destructor's join return.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            // A client that goes silent would otherwise hold the only thread; each receive gives
            // up after two seconds.
            timeval tv{2, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, c);
            if (SSL_accept(ssl) == 1) {
                char buf[4096];
                std::string req;
                while (req.find("\r\n\r\n") == std::string::npos) {
                    const int n = SSL_read(ssl, buf, sizeof buf);
                    if (n <= 0) break;
                    req.append(buf, static_cast<size_t>(n));
                }
                const std::string reply =
                    "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
                SSL_shutdown(ssl);
                ++answered_;
            }
            // A failed handshake leaves entries in this thread's OpenSSL error queue, which could
            // confuse error checks on the next connection.
            ERR_clear_error();
            SSL_free(ssl);
            ::close(c);
        }
    }

    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

}  // namespace gr::test
