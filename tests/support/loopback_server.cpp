/*
 * Runs a one-thread HTTP responder on the loopback address for tests. The constructor opens the
 * listening socket and starts Serve on a thread. Serve accepts one connection at a time and hands
 * it to Answer, which reads the request head, records the path and replies with a fixed page. The
 * counters and the path log are shared with the test's thread under mutex_. The destructor closes
 * the listener to end Serve's accept before joining the thread.
 */
#include "loopback_server.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <string_view>

namespace tamrivo::test {

LoopbackServer::LoopbackServer(unsigned short port) {
  WSADATA data;
  // Any failure from here on returns with listener_ still INVALID_SOCKET and no thread started, so
  // listening() is false.
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener_ == INVALID_SOCKET) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  int length = sizeof address;
  const BOOL reuse = TRUE;
  // Address reuse is requested only for a given port. With port 0 the system picks a free port.
  if (port != 0) {
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse),
               sizeof reuse);
  }
  // getsockname reads the bound address back, so port_ holds the chosen port when 0 was given.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(listener_);
    listener_ = INVALID_SOCKET;
    return;
  }
  port_ = ntohs(address.sin_port);
  // Started last, once listener_ and port_ are set, because Serve reads listener_ as soon as it
  // runs.
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  if (listener_ != INVALID_SOCKET) {
    // Closing the socket ends the accept the thread waits in.
    closesocket(listener_);
    listener_ = INVALID_SOCKET;
  }
  if (thread_.joinable()) thread_.join();
  WSACleanup();
}

std::string LoopbackServer::Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackServer::Serve() {
  // Kept in a local so that the destructor's reset of listener_ does not change the socket passed
  // to accept.
  const SOCKET listener = listener_;
  for (;;) {
    const SOCKET client = accept(listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    {
      std::lock_guard lock(mutex_);
      ++connections_;
    }
    // Answered before the next accept, so connections are served strictly one after another.
    Answer(client);
    closesocket(client);
  }
}

void LoopbackServer::Answer(SOCKET client) {
  std::string request;
  char buffer[2048];
  // Reads until the blank line that ends the head, until recv returns 0 or less, or until 64 KiB
  // are gathered. A body after the head is left unread.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const int got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<size_t>(got));
  }
  // "GET /path HTTP/1.1"
  const size_t start = request.find(' ');
  // Fewer than two spaces records no path, but the page is still sent.
  const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  if (end != std::string::npos) {
    const std::string path = request.substr(start + 1, end - start - 1);
    std::lock_guard lock(mutex_);
    requests_.push_back(path);
  }
  constexpr std::string_view kPage = "<html><body>advertisement</body></html>";
  const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                            std::to_string(kPage.size()) + "\r\nConnection: close\r\n\r\n" +
                            std::string(kPage);
  send(client, reply.data(), static_cast<int>(reply.size()), 0);
  // Shutting down the sending side after the reply lets the client see the end of the response.
  shutdown(client, SD_SEND);
}

int LoopbackServer::Requests(const std::string& path) {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count(requests_.begin(), requests_.end(), path));
}

int LoopbackServer::TotalRequests() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(requests_.size());
}

std::vector<std::string> LoopbackServer::RequestLog() {
  std::lock_guard lock(mutex_);
  return requests_;
}

int LoopbackServer::Connections() {
  std::lock_guard lock(mutex_);
  return connections_;
}

}  // namespace tamrivo::test
