// The facets a module's use of locales creates are registered here and destroyed when the module's
// statics are, as Visual C++ links it from the standard library's import library. The caller holds
// the locale lock.
#include <xlocale>

#include <vector>

namespace {

class RegisteredFacets {
public:
    ~RegisteredFacets() {
        for (auto facet = facets_.rbegin(); facet != facets_.rend(); ++facet) delete *facet;
    }
    void add(std::_Facet_base* facet) { facets_.push_back(facet); }

private:
    std::vector<std::_Facet_base*> facets_;
};

RegisteredFacets& registeredFacets() {
    static RegisteredFacets facets;
    return facets;
}

}  // namespace

namespace std {

void __cdecl _Facet_Register(_Facet_base* facet) {
    registeredFacets().add(facet);
}

}  // namespace std
