// The libcurl backend of NetTransport: plain GET, no redirects, http and https only, certificate and host
// checks always on. libcurl is loaded with the first transfer; when it cannot be, every fetch fails saying
// so.
#pragma once

#include "platform/NetTransport.h"

namespace rt {

class CurlTransport : public NetTransport {
public:
    FetchResult fetch(const FetchOptions& options, const ChunkSink& sink, const Progress& progress) override;
};

} // namespace rt
