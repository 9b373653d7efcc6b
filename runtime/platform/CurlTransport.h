// The libcurl backend of NetTransport: plain GET, no redirects, http and https only, certificate and host
// checks always on. libcurl is loaded and initialised when the first transfer is started (on the main
// thread); when it cannot be, every fetch fails saying so. A transfer waits on a multi handle of its own,
// which the end of the run wakes, so that it is abandoned at once.
#pragma once

#include "platform/NetTransport.h"

namespace rt {

class CurlTransport : public NetTransport {
public:
    FetchResult fetch(const FetchOptions& options, const ChunkSink& sink, const Progress& progress) override;

protected:
    void prepare() override;
};

} // namespace rt
