#include "engine/Layout.h"

#include "engine/Animation.h"
#include "engine/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace wp {

using json = nlohmann::json;

namespace {
constexpr const char* kTag = "Layout";
}

// Outside NodeDef: clang decides too early that a nested struct with member initializers cannot
// be default-constructed, which makes optional<>::emplace() fail to compile.
struct LayoutInputDef {
  std::string text, placeholder;
  int limit = 0;
  bool interactable = true;
};
struct LayoutSliderDef {
  float value = 0;
  bool interactable = true;
};

struct Layout::NodeDef {
  using Input = LayoutInputDef;
  using SliderDef = LayoutSliderDef;

  std::string name;
  float rect[4] = {0, 0, 0, 0};
  Vec2 pivot;
  Vec2 scale{1, 1};
  float rotation = 0;
  float opacity = 1;
  bool active = true;
  bool mask = false;
  std::optional<Text> text;
  std::optional<Image> image;
  std::optional<bool> button;  // interactable
  std::optional<Input> input;
  std::optional<std::string> scrollContent;
  std::optional<SliderDef> slider;
  std::shared_ptr<const AnimationClips> clips;
  std::string play;
  bool loop = false;
  std::vector<NodeDef> children;
};

// --- reading

namespace {

using Def = Layout::NodeDef;

// Collects the first error in the layout; every read returns false once something is wrong.
class Reader {
 public:
  explicit Reader(const std::string& source) : source_(source) {}
  const std::string& Error() const { return error_; }

  bool Node(const json& j, const std::string& parentPath, std::size_t index, Def& out);

 private:
  using Handler = std::function<bool(const json&)>;

  bool Fail(const std::string& what) {
    if (error_.empty()) error_ = fmt::format("layout '{}': node '{}': {}", source_, path_, what);
    return false;
  }
  // Runs the handler of every key of an object; unknown keys are errors.
  bool Object(const json& j, const std::string& what, const std::map<std::string, Handler>& handlers) {
    if (!j.is_object()) return Fail(fmt::format("{} must be an object", what));
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto h = handlers.find(it.key());
      if (h == handlers.end()) {
        return Fail(what.empty() ? fmt::format("unknown property '{}'", it.key())
                                 : fmt::format("unknown property '{}' in {}", it.key(), what));
      }
      if (!h->second(it.value())) return false;
    }
    return true;
  }

  Handler Number(const std::string& key, float& out) {
    return [this, key, &out](const json& v) {
      if (!v.is_number()) return Fail(fmt::format("'{}' must be a number", key));
      out = v.get<float>();
      return true;
    };
  }
  Handler Int(const std::string& key, int& out) {
    return [this, key, &out](const json& v) {
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000) {
        return Fail(fmt::format("'{}' must be a whole number from 0", key));
      }
      out = v.get<int>();
      return true;
    };
  }
  Handler Bool(const std::string& key, bool& out) {
    return [this, key, &out](const json& v) {
      if (!v.is_boolean()) return Fail(fmt::format("'{}' must be true or false", key));
      out = v.get<bool>();
      return true;
    };
  }
  Handler String(const std::string& key, std::string& out) {
    return [this, key, &out](const json& v) {
      if (!v.is_string()) return Fail(fmt::format("'{}' must be a string", key));
      out = v.get<std::string>();
      return true;
    };
  }
  Handler Colour(const std::string& key, Color& out) {
    return [this, key, &out](const json& v) {
      auto c = v.is_string() ? Color::Parse(v.get<std::string>()) : std::nullopt;
      if (!c) return Fail(fmt::format("'{}' must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"", key));
      out = *c;
      return true;
    };
  }
  Handler Numbers(const std::string& key, float* out, std::size_t n) {
    return [this, key, out, n](const json& v) {
      bool ok = v.is_array() && v.size() == n;
      for (std::size_t i = 0; ok && i < n; ++i) ok = v[i].is_number();
      if (!ok) return Fail(fmt::format("'{}' must be an array of {} numbers", key, n));
      for (std::size_t i = 0; i < n; ++i) out[i] = v[i].get<float>();
      return true;
    };
  }
  template <class E>
  Handler Choice(const std::string& key, E& out, std::map<std::string, E> choices) {
    return [this, key, &out, choices](const json& v) {
      auto it = v.is_string() ? choices.find(v.get<std::string>()) : choices.end();
      if (it == choices.end()) {
        std::string names;
        for (auto& [name, value] : choices) names += (names.empty() ? "\"" : ", \"") + name + "\"";
        return Fail(fmt::format("'{}' must be one of {}", key, names));
      }
      out = it->second;
      return true;
    };
  }

  bool ReadText(const json& v, Def& s);
  bool ReadAnimation(const json& v, Def& s);
  bool ReadTrack(const json& v, const std::string& where, AnimationTrack& track);
  bool ReadImage(const json& v, Def& s);
  bool FindDef(const Def& from, std::string_view path) const;

  const std::string& source_;
  std::string path_;
  std::string error_;
};

bool Reader::ReadText(const json& v, Def& s) {
  Text& t = s.text.emplace();
  return Object(
      v, "text",
      {{"text", String("text.text", t.text)},
       {"size", Number("text.size", t.fontSize)},
       {"bold", Bool("text.bold", t.bold)},
       {"color", Colour("text.color", t.color)},
       {"align", Choice<HAlign>("text.align", t.align,
                                {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}})},
       {"valign", Choice<VAlign>("text.valign", t.valign,
                                 {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}})},
       {"wrap", Bool("text.wrap", t.wrap)},
       {"outline", Colour("text.outline", t.outlineColor)},
       {"outlineWidth", Number("text.outlineWidth", t.outlineWidth)},
       {"shrink", Bool("text.shrink", t.shrinkToFit)},
       {"minSize", Number("text.minSize", t.minFontSize)},
       {"maxLines", Int("text.maxLines", t.maxLines)}});
}

bool Reader::ReadImage(const json& v, Def& s) {
  Image& im = s.image.emplace();
  return Object(v, "image",
                {{"sprite", String("image.sprite", im.sprite)},
                 {"color", Colour("image.color", im.color)},
                 {"nativeSize", Bool("image.nativeSize", im.nativeSize)},
                 {"fill", Choice<Image::Fill>("image.fill", im.fill,
                                              {{"none", Image::Fill::None},
                                               {"horizontal", Image::Fill::Horizontal},
                                               {"vertical", Image::Fill::Vertical},
                                               {"radial", Image::Fill::Radial}})},
                 {"fillAmount", Number("image.fillAmount", im.fillAmount)}});
}

bool Reader::ReadTrack(const json& v, const std::string& where, AnimationTrack& track) {
  using P = AnimationTrack::Property;
  const json* keys = nullptr;
  if (!Object(v, where,
              {{"target", String(where + ".target", track.target)},
               {"property", Choice<P>(where + ".property", track.property,
                                      {{"position", P::Position},
                                       {"scale", P::Scale},
                                       {"rotation", P::Rotation},
                                       {"opacity", P::Opacity},
                                       {"sprite", P::Sprite}})},
               {"keys", [&](const json& k) {
                  keys = &k;
                  return true;
                }}})) {
    return false;
  }
  if (!keys || !keys->is_array() || keys->empty()) return Fail(where + ".keys must be a non-empty array of keys");
  const std::size_t numbers = track.property == P::Position ? 2 : track.property == P::Sprite ? 0 : 1;
  for (const json& k : *keys) {
    const bool scalePair = track.property == P::Scale && k.is_array() && k.size() == 3;
    const std::size_t n = scalePair ? 2 : numbers;
    bool ok = k.is_array() && k.size() == 1 + (track.property == P::Sprite ? 1 : n) && k[0].is_number();
    for (std::size_t i = 1; ok && i <= n; ++i) ok = k[i].is_number();
    if (ok && track.property == P::Sprite) ok = k[1].is_string();
    if (!ok) {
      return Fail(fmt::format("{}.keys: each key is [time, {}]", where,
                              track.property == P::Position ? "x, y"
                              : track.property == P::Sprite ? "\"sprite\""
                              : track.property == P::Scale  ? "s] or [time, sx, sy"
                                                            : "value"));
    }
    AnimationTrack::Key key;
    key.time = k[0].get<double>();
    if (track.property == P::Sprite)
      key.sprite = k[1].get<std::string>();
    else if (n == 2)
      key.value = {k[1].get<float>(), k[2].get<float>()};
    else
      key.value = {k[1].get<float>(), track.property == P::Scale ? k[1].get<float>() : 0.0f};
    if (key.time < 0 || (!track.keys.empty() && key.time < track.keys.back().time)) {
      return Fail(where + ".keys must have times from 0 in rising order");
    }
    track.keys.push_back(std::move(key));
  }
  return true;
}

bool Reader::ReadAnimation(const json& v, Def& s) {
  auto clips = std::make_shared<AnimationClips>();
  const json* clipsJson = nullptr;
  if (!Object(v, "animation",
              {{"play", String("animation.play", s.play)},
               {"loop", Bool("animation.loop", s.loop)},
               {"clips", [&](const json& c) {
                  clipsJson = &c;
                  return true;
                }}})) {
    return false;
  }
  if (!clipsJson || !clipsJson->is_object()) return Fail("'animation.clips' must be an object of named clips");
  for (auto it = clipsJson->begin(); it != clipsJson->end(); ++it) {
    const std::string where = "animation.clips." + it.key();
    AnimationClip& clip = (*clips)[it.key()];
    float length = -1;
    const json* tracks = nullptr;
    if (!Object(it.value(), where, {{"length", Number(where + ".length", length)}, {"tracks", [&](const json& t) {
                                                                                      tracks = &t;
                                                                                      return true;
                                                                                    }}})) {
      return false;
    }
    if (!tracks || !tracks->is_array()) return Fail(where + ".tracks must be an array");
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      AnimationTrack& track = clip.tracks.emplace_back();
      if (!ReadTrack((*tracks)[i], fmt::format("{}.tracks[{}]", where, i), track)) return false;
      clip.length = std::max(clip.length, track.keys.back().time);
    }
    if (length >= 0) clip.length = length;
  }
  if (!s.play.empty() && !clips->count(s.play))
    return Fail(fmt::format("'animation.play' names no clip ('{}')", s.play));
  s.clips = std::move(clips);
  return true;
}

bool Reader::FindDef(const Def& from, std::string_view path) const {
  const Def* at = &from;
  while (at) {
    const std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Def* next = nullptr;
    for (const Def& c : at->children) {
      if (c.name == part) {
        next = &c;
        break;
      }
    }
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at != nullptr;
}

bool Reader::Node(const json& j, const std::string& parentPath, std::size_t index, Def& s) {
  const std::string prefix = parentPath.empty() ? "" : parentPath + "/";
  path_ = parentPath.empty() ? std::string("<root>") : prefix + fmt::format("<child {}>", index);
  if (!j.is_object()) return Fail("a node must be an object");
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty() ||
      name->get<std::string>().find('/') != std::string::npos) {
    return Fail("\"name\" must be a non-empty string without '/'");
  }
  s.name = name->get<std::string>();
  const std::string path = prefix + s.name;
  path_ = path;

  float scale[2] = {1, 1};
  float pivot[2] = {0, 0};
  const json* children = nullptr;
  std::string scrollContent;
  bool ok = Object(j, "",
                   {{"name", [](const json&) { return true; }},
                    {"rect", Numbers("rect", s.rect, 4)},
                    {"pivot", Numbers("pivot", pivot, 2)},
                    {"scale",
                     [&](const json& v) {
                       if (v.is_number()) {
                         scale[0] = scale[1] = v.get<float>();
                         return true;
                       }
                       return Numbers("scale", scale, 2)(v);
                     }},
                    {"rotation", Number("rotation", s.rotation)},
                    {"opacity", Number("opacity", s.opacity)},
                    {"active", Bool("active", s.active)},
                    {"mask", Bool("mask", s.mask)},
                    {"text", [&](const json& v) { return ReadText(v, s); }},
                    {"image", [&](const json& v) { return ReadImage(v, s); }},
                    {"button",
                     [&](const json& v) {
                       bool interactable = true;
                       if (!Object(v, "button", {{"interactable", Bool("button.interactable", interactable)}}))
                         return false;
                       s.button = interactable;
                       return true;
                     }},
                    {"input",
                     [&](const json& v) {
                       auto& in = s.input.emplace();
                       return Object(v, "input",
                                     {{"text", String("input.text", in.text)},
                                      {"placeholder", String("input.placeholder", in.placeholder)},
                                      {"limit", Int("input.limit", in.limit)},
                                      {"interactable", Bool("input.interactable", in.interactable)}});
                     }},
                    {"scroll",
                     [&](const json& v) {
                       if (!Object(v, "scroll", {{"content", String("scroll.content", scrollContent)}})) return false;
                       if (scrollContent.empty())
                         return Fail("'scroll.content' must name the content node below this node");
                       s.scrollContent = scrollContent;
                       return true;
                     }},
                    {"slider",
                     [&](const json& v) {
                       auto& sl = s.slider.emplace();
                       return Object(v, "slider",
                                     {{"value", Number("slider.value", sl.value)},
                                      {"interactable", Bool("slider.interactable", sl.interactable)}});
                     }},
                    {"animation", [&](const json& v) { return ReadAnimation(v, s); }},
                    {"children", [&](const json& v) {
                       if (!v.is_array()) return Fail("'children' must be an array of nodes");
                       children = &v;
                       return true;
                     }}});
  if (!ok) return false;
  s.pivot = {pivot[0], pivot[1]};
  s.scale = {scale[0], scale[1]};
  if (children) {
    s.children.resize(children->size());
    for (std::size_t i = 0; i < children->size(); ++i) {
      if (!Node((*children)[i], path, i, s.children[i])) return false;
    }
  }
  path_ = path;
  if (s.scrollContent && !FindDef(s, *s.scrollContent)) {
    return Fail(fmt::format("scroll content '{}' is not a node below this one", *s.scrollContent));
  }
  if (s.clips) {
    for (const auto& [name, clip] : *s.clips) {
      for (const AnimationTrack& track : clip.tracks) {
        if (!track.target.empty() && !FindDef(s, track.target)) {
          return Fail(
              fmt::format("animation clip '{}' targets '{}', which is not a node below this one", name, track.target));
        }
      }
    }
  }
  return true;
}

// Only used to describe a syntax error: where it is and what was expected.
struct SyntaxErrorFinder {
  std::string message;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(std::string&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    message = e.what();
    return false;
  }
};

std::shared_ptr<const Layout> Failed(const std::string& message, std::string* error) {
  log::Error(kTag, "{}", message);
  if (error) *error = message;
  return nullptr;
}

}  // namespace

// --- Layout

Layout::~Layout() = default;

const std::string& Layout::RootName() const { return root_->name; }

std::shared_ptr<const Layout> Layout::Parse(std::string_view text, const std::string& source, std::string* error) {
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    SyntaxErrorFinder finder;
    json::sax_parse(text.begin(), text.end(), &finder);
    return Failed(fmt::format("layout '{}' is not valid JSON: {}", source, finder.message), error);
  }
  auto def = std::make_unique<NodeDef>();
  Reader reader(source);
  if (!reader.Node(j, "", 0, *def)) return Failed(reader.Error(), error);
  std::shared_ptr<Layout> layout(new Layout());
  layout->source_ = source;
  layout->root_ = std::move(def);
  return layout;
}

std::shared_ptr<const Layout> Layout::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failed(fmt::format("layout '{}' cannot be read", path), error);
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

namespace {

wp::Node& Build(const Layout::NodeDef& s, wp::Node& parent) {
  wp::Node& n = parent.AddChild(s.name);
  n.SetActive(s.active);
  n.SetPivot(s.pivot);
  n.SetRect(s.rect[0], s.rect[1], s.rect[2], s.rect[3]);
  n.SetScale(s.scale);
  n.SetRotation(s.rotation);
  n.SetOpacity(s.opacity);
  n.SetInputMask(s.mask);
  if (s.text) n.Add<Text>() = *s.text;
  if (s.image) n.Add<Image>() = *s.image;
  if (s.button) n.Add<Button>().interactable = *s.button;
  if (s.input) {
    InputField& f = n.Add<InputField>();
    f.SetCharacterLimit(s.input->limit);
    f.SetText(s.input->text);
    f.placeholder = s.input->placeholder;
    f.interactable = s.input->interactable;
  }
  if (s.slider) {
    Slider& sl = n.Add<Slider>();
    sl.SetValueWithoutNotify(s.slider->value);
    sl.interactable = s.slider->interactable;
  }
  for (const Layout::NodeDef& c : s.children) Build(c, n);
  if (s.scrollContent) n.Add<ScrollView>().SetContent(n.Find(*s.scrollContent));
  if (s.clips) n.AddBehaviour<Animator>(s.clips, s.play, s.loop);
  return n;
}

}  // namespace

Node& Layout::Instantiate(Node& parent) const { return Build(*root_, parent); }

// --- Binder

Binder::Binder(Node& root, std::string source) : root_(&root), source_(std::move(source)) {}

Node* Binder::Find(std::string_view path) {
  Node* root = root_.Get();
  if (!root) {
    Fail(path, "cannot be bound: the layout's root node is gone");
    return nullptr;
  }
  if (path.empty()) return root;
  Node* n = root->Find(path);
  if (!n) Fail(path, "is missing");
  return n;
}

void Binder::Fail(std::string_view path, const std::string& what) {
  Node* root = root_.Get();
  const std::string full =
      root ? (path.empty() ? root->Path() : root->Path() + "/" + std::string(path)) : std::string(path);
  errors_.push_back(fmt::format("layout '{}': node '{}' {}", source_, full, what));
  log::Error(kTag, "{}", errors_.back());
}

}  // namespace wp
