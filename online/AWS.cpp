/*
 * Sends leaderboard requests and hands each outcome to the caller's callback. The three calls
 * share one client, which LambdaClient() builds on first use from Credentials(), the endpoint and
 * the transport. Each result handler first checks that a payload came back, then decodes its bytes
 * to text and parses that as a reply; a failure at either step ends in Fail.
 */
#include "online/AWS.h"

#include <optional>
#include <utility>

#include "platform/Device.h"

namespace {
// Without a colon, find gives npos and the whole string is returned; "a:b" gives "a".
std::string RegionOf(const std::string& pool) { return pool.substr(0, pool.find(':')); }

// Logs before calling back, so the error is on record whatever the callback does. An empty
// callback is skipped, since calling an empty std::function throws.
void Fail(const std::string& lambdaName, const std::string& why, const AWS::Callback& callback) {
  tr::Log::Error(lambdaName + ": " + why);
  if (callback) callback(std::nullopt);
}
}  // namespace

AWS::AWS(std::string endpoint, std::shared_ptr<tr::HttpClient> transport, std::string appVersion)
    : regionEndpoint(RegionOf(COGNITO_IDENTITYPOOL_ID)),
      endpoint_(std::move(endpoint)),
      transport_(std::move(transport)),
      appVersion_(std::move(appVersion)) {}

const IdentityCredentials& AWS::Credentials() {
  if (!_credentials)
    _credentials = std::make_unique<IdentityCredentials>(IdentityCredentials{COGNITO_IDENTITYPOOL_ID, regionEndpoint});
  return *_credentials;
}

// Replaces the stored object, which ends the life of any reference Credentials() gave out before.
// An existing client is not rebuilt, so new credentials must be set before the first
// LambdaClient() call.
void AWS::SetCredentials(IdentityCredentials credentials) {
  _credentials = std::make_unique<IdentityCredentials>(std::move(credentials));
}

FunctionClient& AWS::LambdaClient() {
  if (!_lambdaClient) _lambdaClient = std::make_unique<FunctionClient>(Credentials(), endpoint_, transport_);
  return *_lambdaClient;
}

void AWS::InvokeLambda(const std::string& requestString, const std::string& lambdaName, Callback callback) {
  // The handler owns its copies of the name and callback and does not capture `this`, so it needs
  // nothing from this object when the result arrives.
  LambdaClient().Invoke(lambdaName, lambda::Envelope(requestString, appVersion_),
                        [lambdaName, callback = std::move(callback)](const FunctionResult& result) {
                          if (!result.payload) return Fail(lambdaName, result.error, callback);
                          tr::Log::Info("start");
                          std::string why;
                          const std::optional<LambdaResponse> reply = lambda::ReadReply(lambda::Utf8Text(*result.payload), &why);
                          if (!reply) return Fail(lambdaName, why, callback);
                          tr::Log::Info("end");
                          if (callback) callback(reply);
                        });
}

void AWS::InvokeRun(std::string payload, const std::string& lambdaName, const FunctionClient::Shape& shape, Callback callback) {
  LambdaClient().Invoke(lambdaName, std::move(payload), shape,
                        [lambdaName, callback = std::move(callback)](const FunctionResult& result) {
                          if (!result.payload) return Fail(lambdaName, result.error, callback);
                          std::string why;
                          const std::optional<LambdaResponse> reply = lambda::ReadReply(lambda::Utf8Text(*result.payload), &why);
                          if (!reply) return Fail(lambdaName, why, callback);
                          if (callback) callback(reply);
                        });
}

void AWS::InvokeRecord(std::string payload, const std::string& lambdaName, Callback callback) {
  LambdaClient().Invoke(lambdaName, std::move(payload),
                        [lambdaName, callback = std::move(callback)](const FunctionResult& result) {
                          if (!result.payload) return Fail(lambdaName, result.error, callback);
                          std::string why;
                          // Record replies are decoded as ASCII, unlike the UTF-8 of the other two
                          // calls; the steps around it are the same.
                          const std::optional<LambdaResponse> reply = lambda::ReadReply(lambda::AsciiText(*result.payload), &why);
                          if (!reply) return Fail(lambdaName, why, callback);
                          if (callback) callback(reply);
                        });
}
