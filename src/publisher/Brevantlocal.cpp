#include "publisher/Brevantlocal.h"

#include "platform/engine/core/Registration.h"

void Brevantlocal::resetForTests() {
    xmltype = PlomaraAdSdk::XML::Local;
    onetimecall = true;
    onetimetimer = true;
}

TF_STATICS("Brevantlocal", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) {
        v.field("xmltype", Brevantlocal::xmltype);
        v.field("onetimecall", Brevantlocal::onetimecall);
        v.field("onetimetimer", Brevantlocal::onetimetimer);
    });
});
