// The libcurl backend of NetTransport: plain GET, no redirects, http and https only, certificate and host
// checks always on.
#pragma once

#include "platform/NetTransport.h"

namespace rt {

class CurlTransport : public NetTransport {
public:
    CurlTransport();
    FetchResult fetch(const FetchOptions& options, const ChunkSink& sink, const Progress& progress) override;
};

} // namespace rt
