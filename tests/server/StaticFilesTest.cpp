// The web build served beside the functions: types, precompressed files, caching, and no way out
// of the web root.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "HttpFixture.h"

namespace lbtest {
namespace {

// Builds a small web root on disk, starts the server over it and checks the replies to real
// requests. The fixture writes files with known bodies, a secret in a second directory and links
// between the two, so each test can tell from status, headers and body which file was sent. The
// server is already running when a test body begins, so a file written there must be found without
// a restart.
void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class StaticFilesTest : public HttpTest {
 protected:
  void SetUp() override {
    Write(web / "index.html", "<!doctype html>home");
    // The explicit length of 9 keeps the leading NUL; built from a plain C string, the body would
    // end before its first byte and be empty.
    Write(web / "tamurun.3f2a9c1e.wasm", std::string("\0asm-wasm", 9));
    Write(web / "tamurun.js", "console.log('plain')");
    Write(web / "tamurun.js.gz", "GZIPPED-BYTES");
    Write(web / "sw.js", "self.addEventListener('fetch', () => {})");
    Write(web / "app.webmanifest", "{}");
    Write(web / "data.json", "[]");
    Write(web / "art/icon.png", "\x89PNG");
    Write(web / "levels/index.html", "levels");
    Write(web / ".hidden", "hidden");
    Write(outside / "secret.txt", "SECRET");
    // Two ways out of the root: a link to one file, and below a link to a whole directory. The
    // secret really exists behind both, so a 404 for them means a refusal and not a dangling link.
    std::filesystem::create_symlink(outside / "secret.txt", web / "leak.txt");
    std::filesystem::create_symlink(outside.Path(), web / "escape");
    std::filesystem::create_symlink(web / "tamurun.js", web / "alias.js");  // inside: fine
    lb::HttpOptions o = Unlimited();
    o.webRoot = web.Path();
    Start(o);
  }

  lb::testkit::TempDir web{"tamurun-web"};
  lb::testkit::TempDir outside{"tamurun-outside"};
};

// No request in the table passes an Accept-Encoding, so /tamurun.js must come back plain although
// a .gz lies beside it.
TEST_F(StaticFilesTest, ServesFilesWithTheirTypesAndCaching) {
  struct Case {
    std::string path, type, cache, body;
  };
  // 31536000 seconds are 365 days. Just the .wasm with the hex part in its name is expected to
  // carry this; the names without one must be revalidated, or a browser could keep an old build
  // under the same name.
  const std::string immutable = "public, max-age=31536000, immutable";
  const Case cases[] = {
      {"/", "text/html; charset=utf-8", "no-cache", "<!doctype html>home"},
      {"/index.html", "text/html; charset=utf-8", "no-cache", "<!doctype html>home"},
      {"/tamurun.3f2a9c1e.wasm", "application/wasm", immutable, std::string("\0asm-wasm", 9)},
      {"/tamurun.js", "text/javascript; charset=utf-8", "no-cache", "console.log('plain')"},
      {"/sw.js", "text/javascript; charset=utf-8", "no-cache", "self.addEventListener('fetch', () => {})"},
      {"/app.webmanifest", "application/manifest+json", "no-cache", "{}"},
      {"/data.json", "application/json", "no-cache", "[]"},
      {"/art/icon.png", "image/png", "no-cache", "\x89PNG"},
      {"/levels/", "text/html; charset=utf-8", "no-cache", "levels"},
      {"/levels", "text/html; charset=utf-8", "no-cache", "levels"},
      {"/alias.js", "text/javascript; charset=utf-8", "no-cache", "console.log('plain')"},
  };
  for (const Case& c : cases) {
    lb::testkit::HttpReply r = client->Get(c.path);
    // Stops at the first bad status, since the header and body checks below would say nothing
    // useful about an error reply.
    ASSERT_EQ(r.status, 200) << c.path;
    EXPECT_EQ(r.Header("content-type"), c.type) << c.path;
    EXPECT_EQ(r.Header("cache-control"), c.cache) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
    EXPECT_TRUE(r.Header("content-encoding").empty()) << c.path;
  }
  lb::testkit::HttpReply head = client->Get("/index.html", {}, /*head=*/true);
  EXPECT_EQ(head.status, 200);
  // A HEAD reply still gives the length a GET would have: 15 bytes of doctype and 4 of "home" make
  // 19.
  EXPECT_EQ(head.Header("content-length"), "19");
}

TEST_F(StaticFilesTest, SendsThePrecompressedFileWhenTheClientTakesGzip) {
  // The client takes br as well, at a higher weight, but this file has no .br, so the choice falls
  // to gzip.
  lb::testkit::HttpReply gz = client->Get("/tamurun.js", {{"Accept-Encoding", "br, gzip;q=0.8"}});
  EXPECT_EQ(gz.body, "GZIPPED-BYTES");
  EXPECT_EQ(gz.Header("content-encoding"), "gzip");
  // The type belongs to the .js that was asked for, not to the .gz that was read.
  EXPECT_EQ(gz.Header("content-type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(gz.Header("vary"), "Accept-Encoding");
  // Three ways of not taking gzip: not naming it, naming it with weight 0, and naming only a
  // coding that has no file here.
  for (const char* refuses : {"identity", "gzip;q=0", "br"}) {  // no FILE.br of this one
    lb::testkit::HttpReply plain = client->Get("/tamurun.js", {{"Accept-Encoding", refuses}});
    EXPECT_EQ(plain.body, "console.log('plain')") << refuses;
    EXPECT_TRUE(plain.Header("content-encoding").empty()) << refuses;
    // The plain reply needs Vary too: without it a shared cache could hand the stored plain copy
    // to clients of either kind.
    EXPECT_EQ(plain.Header("vary"), "Accept-Encoding");
  }
  // No FILE.gz: the plain file, whatever the client takes.
  EXPECT_TRUE(client->Get("/sw.js", {{"Accept-Encoding", "gzip"}}).Header("content-encoding").empty());
  // Revalidation: the same ETag answers 304 without a body.
  const std::string etag = gz.Header("etag");
  // An empty tag would make the If-None-Match checks below meaningless, so the test ends here
  // without one.
  ASSERT_FALSE(etag.empty());
  lb::testkit::HttpReply again = client->Get("/tamurun.js", {{"Accept-Encoding", "gzip"}, {"If-None-Match", etag}});
  EXPECT_EQ(again.status, 304);
  EXPECT_NE(client->Get("/tamurun.js", {{"If-None-Match", etag}}).status, 304) << "the plain file has its own ETag";
  // If-None-Match compares weakly and takes a list.
  for (const std::string& header : {"W/" + etag, "\"other\", " + etag, "W/\"other\",W/" + etag, std::string("*")}) {
    EXPECT_EQ(client->Get("/tamurun.js", {{"Accept-Encoding", "gzip"}, {"If-None-Match", header}}).status, 304) << header;
  }
  // The counterpart to the loop above: a list in which no tag matches gets the full reply, so a
  // 304 is not given merely because the header is there.
  EXPECT_EQ(client->Get("/tamurun.js", {{"Accept-Encoding", "gzip"}, {"If-None-Match", "\"other\", W/\"x\""}}).status, 200);
}

// Each variant has its own body, so the body alone shows which file was picked. With equal weights
// br wins even when listed last, "br;q=0" rules it out, and "*" takes the best there is.
TEST_F(StaticFilesTest, PrefersBrotliWhereTheClientTakesIt) {
  Write(web / "game.wasm", "PLAIN");
  Write(web / "game.wasm.gz", "GZ");
  Write(web / "game.wasm.br", "BR");
  const struct {
    const char* accept;
    const char* body;
    const char* encoding;
  } kCases[] = {{"gzip, deflate, br", "BR", "br"},
                {"br;q=0, gzip", "GZ", "gzip"},
                {"gzip", "GZ", "gzip"},
                {"br", "BR", "br"},
                {"identity", "PLAIN", ""},
                {"*", "BR", "br"}};
  std::string brEtag;
  for (const auto& c : kCases) {
    lb::testkit::HttpReply r = client->Get("/game.wasm", {{"Accept-Encoding", c.accept}});
    EXPECT_EQ(r.body, c.body) << c.accept;
    EXPECT_EQ(r.Header("content-encoding"), c.encoding) << c.accept;
    EXPECT_EQ(r.Header("vary"), "Accept-Encoding") << c.accept;
    // Keeps the tag of a br reply for the two checks after the loop: it must match when br is
    // asked for again, and must not match the gzip variant of the same path.
    if (std::string(c.encoding) == "br") brEtag = r.Header("etag");
  }
  EXPECT_EQ(client->Get("/game.wasm", {{"Accept-Encoding", "br"}, {"If-None-Match", brEtag}}).status, 304);
  EXPECT_NE(client->Get("/game.wasm", {{"Accept-Encoding", "gzip"}, {"If-None-Match", brEtag}}).status, 304);
}

TEST_F(StaticFilesTest, NeverServesOutsideTheRoot) {
  // Besides the climbs and links out of the root, the list holds odd spellings of a file that
  // exists (a doubled slash, a backslash), a dot file, and a path that goes on below a plain file.
  // All get the same 404 as a missing file.
  for (const char* path : {"/../tamurun-outside/secret.txt", "/%2e%2e/secret.txt", "/leak.txt", "/escape/secret.txt", "/.hidden",
                           "/art/../../secret.txt", "/art//icon.png", "/art\\icon.png", "/missing.js", "/tamurun.js.gz/x"}) {
    lb::testkit::HttpReply r = client->Get(path);
    EXPECT_EQ(r.status, 404) << path;
    EXPECT_EQ(r.body.find("SECRET"), std::string::npos) << path;
  }
  EXPECT_EQ(client->Post("/index.html", "{}").status, 405);
  // A NUL would end the decoded path early and serve index.html.
  EXPECT_EQ(client->Get("/index.html%00.png").status, 400);
}

}  // namespace
}  // namespace lbtest
