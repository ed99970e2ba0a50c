#pragma once
// The leaderboard client wrapper that MasterAWS owns: the anonymous credentials, the function
// client, and the two kinds of call (a text request in the envelope, a record as JSON).
//
// A completed call is read as a reply whatever the service meant by it; a failed one (no
// transport, refused, no answer by its deadline, a status other than 2xx, a body that is not a
// JSON object) writes one error line and calls back once with no reply. Text calls log "start"
// and "end" around their reading; record calls do not.
#include <memory>
#include <string>

#include "game/LeaderboardView.h"
#include "online/FunctionClient.h"
#include "online/LambdaJson.h"
#include "platform/Http.h"

// The identity pool (region, colon, 36-character GUID) and the region are build settings
// (TR_IDENTITY_POOL, the CMake cache variable of online/); the service asks for no credentials.
#ifndef TR_IDENTITY_POOL
#define TR_IDENTITY_POOL "tamurun-main:7a3c1e52-94b0-4d6f-b8e1-2f5d90c4a6b7"
#endif

class AWS {
 public:
  using Callback = LeaderboardView::Callback;

  static constexpr const char* COGNITO_IDENTITYPOOL_ID = TR_IDENTITY_POOL;

  // `endpoint`: the leaderboard's address (empty: the transport resolves the bare path);
  // `appVersion` goes with every text request.
  AWS(std::string endpoint, std::shared_ptr<tr::HttpClient> transport, std::string appVersion);

  // The service region: the part of the pool identifier before its colon.
  std::string regionEndpoint;

  // Made on first read from the pool and the region; kept as long as this object.
  const IdentityCredentials& Credentials();
  void SetCredentials(IdentityCredentials credentials);
  // Made on first read from the credentials; kept as long as this object.
  FunctionClient& LambdaClient();

  // `lambdaName` with the envelope around `requestString` and the app's version.
  void InvokeLambda(const std::string& requestString, const std::string& lambdaName, Callback callback);
  // `lambdaName` with `obj` written as JSON (Highscore, Winner).
  template <class Record>
  requires requires(const Record& r) { lambda::WriteRecord(r); }
  void InvokeLambda(const Record& obj, const std::string& lambdaName, Callback callback) {
    InvokeRecord(lambda::WriteRecord(obj), lambdaName, std::move(callback));
  }

  // A proven runs' call: `payload` as it is, its reply read as UTF-8, shaped as `shape` says.
  void InvokeRun(std::string payload, const std::string& lambdaName, const FunctionClient::Shape& shape, Callback callback);

  [[nodiscard]] const std::string& AppVersion() const { return appVersion_; }

 private:
  void InvokeRecord(std::string payload, const std::string& lambdaName, Callback callback);

  std::string endpoint_;
  std::shared_ptr<tr::HttpClient> transport_;
  std::string appVersion_;
  std::unique_ptr<IdentityCredentials> _credentials;
  std::unique_ptr<FunctionClient> _lambdaClient;
};
