// The outcome of one HTTP exchange, handed to the request's completion on the main thread.
// The body is the bytes as received: never trimmed, converted or cut at a NUL byte.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/HttpRequest.h"

namespace engine {

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : m_request(request) {}

    HttpRequest* httpRequest() const { return m_request.get(); }
    // The exchange completed with a final status from 200 to 299.
    bool isSucceed() const { return m_succeeded; }
    // The final status after redirects; 0 when no reply came.
    long responseCode() const { return m_responseCode; }
    const std::vector<char>& responseData() const { return m_body; }
    // Hands the body over without a copy and leaves it empty: for a completion that passes the
    // bytes on to be worked on elsewhere.
    std::vector<char> takeResponseData() { return std::exchange(m_body, {}); }
    // Why the exchange failed (empty on success): time-out, cap, refused scheme, ...
    const std::string& errorBuffer() const { return m_error; }

    void setSucceed(bool succeeded) { m_succeeded = succeeded; }
    void setResponseCode(long code) { m_responseCode = code; }
    void setResponseData(std::vector<char> body) { m_body = std::move(body); }
    void setErrorBuffer(std::string error) { m_error = std::move(error); }

private:
    RefPtr<HttpRequest> m_request;
    bool m_succeeded = false;
    long m_responseCode = 0;
    std::vector<char> m_body;
    std::string m_error;
};

}  // namespace engine
