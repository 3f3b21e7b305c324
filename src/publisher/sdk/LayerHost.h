#pragma once
// What the configuration documents need from the game's publisher layer above this folder: which document is
// being applied (and moving on to the next one), where the publisher's developer name goes, and how an
// enciphered document is read (the pass phrase lives in the game's settings). Code here never names the
// classes that hold these; the layer above installs its host once at start-up.
//
// Until one is installed, the host is a stand-in that keeps the stage itself, drops the developer name and
// deciphers nothing (every document reads as ""), as a game without a pass phrase would.

#include <string>

#include "publisher/sdk/XML.h"

namespace PlomaraAdSdk {

class LayerHost {
public:
    virtual ~LayerHost() = default;
    // The document being applied.
    virtual XML stage() const = 0;
    virtual void setStage(XML stage) = 0;
    // The developer name an applied document gives (its "DN").
    virtual void setDeveloperName(const std::string& name) = 0;
    // The plain text of an enciphered document; "" when it cannot be deciphered.
    virtual std::string decipher(const std::string& cipherText) const = 0;

    // Installs the host for the process (null: back to the stand-in). The host must outlive its use.
    static void install(LayerHost* host);
    static LayerHost& current();
};

}  // namespace PlomaraAdSdk
