// Parsing a save's request line and header fields, as a connection does for every request:
// fields kept one allocation each on the heap, against the connection's HeaderArena.
#include <benchmark/benchmark.h>

#include <string>
#include <tuple>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>

#include "http/HeaderArena.h"

namespace {

namespace http = boost::beast::http;

// What a game client sends with an enciphered save (the body stands in for the cipher text).
std::string SaveRequest() {
  const std::string body(2800, 'A');
  return "POST /api/user/save_user_data HTTP/1.1\r\n"
         "Host: 127.0.0.1:8080\r\n"
         "User-Agent: snackstreet/1.0\r\n"
         "Accept: */*\r\n"
         "Content-Type: text/plain; charset=utf-8\r\n"
         "app_id: 10021\r\n"
         "iv: 8205169374026531\r\n"
         "package: com.snackstreet.game\r\n"
         "Authorization: Bearer 6f1d0c8e9a7b4c3d2e1f0a9b8c7d6e5f4a3b2c1d0e9f8a7b6c5d4e3f2a1b0c9d\r\n"
         "X-Timestamp: 1798000000\r\n"
         "X-Request-Id: 2f8e0c6a-1b3d-4e5f-8a9b-0c1d2e3f4a5b\r\n"
         "X-Signature: 0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9\r\n"
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

template <bool kArena>
void BM_ParseSaveRequest(benchmark::State& state) {
  const std::string wire = SaveRequest();
  server::HeaderArena arena;
  for (auto _ : state) {
    arena.Reset();
    http::request_parser<http::string_body, server::HeaderAllocator<char>> parser(
        std::piecewise_construct, std::make_tuple(),
        std::make_tuple(server::HeaderAllocator<char>(kArena ? &arena : nullptr)));
    parser.eager(true);  // the body too, as the connection's read does
    boost::beast::error_code ec;
    parser.put(boost::asio::buffer(wire), ec);
    if (ec || !parser.is_done()) state.SkipWithError("the request did not parse");
    benchmark::DoNotOptimize(parser.get().target());
  }
}
BENCHMARK(BM_ParseSaveRequest<false>)->Name("BM_ParseSaveRequest/heap");
BENCHMARK(BM_ParseSaveRequest<true>)->Name("BM_ParseSaveRequest/arena");

}  // namespace
