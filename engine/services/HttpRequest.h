// One HTTP request: an address, the method and a completion callback. Reference counted: the
// caller makes it with new (one hold), hands it to HttpClient::send (which takes its own hold
// until the completion has run) and may then release its hold. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { Get };
    // Runs on the main thread, between frames. The response is valid during the call; retain it
    // to keep it longer.
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;

    // Used byte for byte; only http and https are fetched.
    void setUrl(std::string url) { m_url = std::move(url); }
    const std::string& url() const { return m_url; }
    void setRequestType(Type type) { m_type = type; }
    Type requestType() const { return m_type; }
    void setResponseCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& responseCallback() const { return m_callback; }

private:
    std::string m_url;
    Type m_type = Type::Get;
    Callback m_callback;
};

}  // namespace engine
