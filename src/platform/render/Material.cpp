/*
 * Gives name-based access to a material's colours and vectors. The two built-in names are routed
 * to the public fields, so a write by name and a direct field write always agree; other names live
 * in the maps.
 */
#include "platform/render/Material.h"

void Material::SetColor(const std::string& name, const Color& value) {
    if (name == "_Color")
        color = value;
    else if (name == "_EmissionColor")
        emissionColor = value;
    else
        colors_[name] = value;
}

Color Material::GetColor(const std::string& name) const {
    if (name == "_Color") return color;
    if (name == "_EmissionColor") return emissionColor;
    auto it = colors_.find(name);
    return it != colors_.end() ? it->second : Color::Black();
}

bool Material::HasProperty(const std::string& name) const {
    // The built-in names count as present even if never set.
    return name == "_Color" || name == "_EmissionColor" || colors_.count(name) || vectors_.count(name);
}

void Material::SetVector(const std::string& name, const Vec4& value) {
    vectors_[name] = value;
}

Vec4 Material::GetVector(const std::string& name) const {
    auto it = vectors_.find(name);
    // A missing vector reads as zero and is not inserted.
    return it != vectors_.end() ? it->second : Vec4(0);
}
