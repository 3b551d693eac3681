#include "headless/Driver.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Speech.h"
#include "platform/Ui.h"
#include "platform/Utf8.h"

namespace lexi {

namespace {

std::vector<Driver::StateSection>& Sections() {
    static std::vector<Driver::StateSection> sections;
    return sections;
}

std::map<std::string, Driver::Command>& Commands() {
    static std::map<std::string, Driver::Command> commands;
    return commands;
}

Driver::TileLocator& Locator() {
    static Driver::TileLocator locator;
    return locator;
}

std::string Error(const std::string& what) {
    Json j;
    j.BeginObject().Key("error").Str(what).EndObject();
    return j.str();
}

bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = v;
    return true;
}

MessageArg ParseArg(const std::string& s) {
    long long i;
    float f;
    if (ParseInt(s, i) && i >= -2147483647LL && i <= 2147483647LL) return static_cast<int>(i);
    if (s.find_first_of(".eE") != std::string::npos && ParseFloat(s, f)) return f;
    if (s == "true") return true;
    if (s == "false") return false;
    return s;
}

const std::map<std::string, Key>& KeyNames() {
    static const std::map<std::string, Key> names = {
        {"escape", Key::Escape}, {"back", Key::Back},   {"enter", Key::Enter}, {"return", Key::Enter},
        {"backspace", Key::Backspace}, {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},
        {"down", Key::Down},     {"space", Key::Space}, {"tab", Key::Tab}};
    return names;
}

void WriteField(Json& j, const FieldRef& f) {
    std::visit(
        [&j](auto* p) {
            using T = std::decay_t<decltype(*p)>;
            if constexpr (std::is_same_v<T, int>) j.Int(*p);
            else if constexpr (std::is_same_v<T, float>) j.Num(*p);
            else if constexpr (std::is_same_v<T, bool>) j.Bool(*p);
            else if constexpr (std::is_same_v<T, std::string>) j.Str(*p);
            else {
                j.BeginArray();
                for (auto& v : *p) {
                    if constexpr (std::is_same_v<T, std::vector<int>>) j.Int(v);
                    else if constexpr (std::is_same_v<T, std::vector<float>>) j.Num(v);
                    else j.Str(v);
                }
                j.EndArray();
            }
        },
        f.ref);
}

// Sets a field (or one element) from text; false with a reason when it cannot.
bool SetField(const FieldRef& f, int index, const std::string& value, std::string& why) {
    long long i;
    float fl;
    return std::visit(
        [&](auto* p) -> bool {
            using T = std::decay_t<decltype(*p)>;
            if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                          std::is_same_v<T, std::string>) {
                if (index >= 0) {
                    why = f.name + " is not an array";
                    return false;
                }
                if constexpr (std::is_same_v<T, int>) {
                    if (!ParseInt(value, i) || i < -2147483648LL || i > 2147483647LL) return why = "not an int", false;
                    *p = static_cast<int>(i);
                } else if constexpr (std::is_same_v<T, float>) {
                    if (!ParseFloat(value, fl)) return why = "not a number", false;
                    *p = fl;
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (value == "true" || value == "1") *p = true;
                    else if (value == "false" || value == "0") *p = false;
                    else return why = "not a bool", false;
                } else {
                    *p = value;
                }
                return true;
            } else {
                if (index < 0 || index >= static_cast<int>(p->size())) {
                    why = "index out of range for " + f.name;
                    return false;
                }
                if constexpr (std::is_same_v<T, std::vector<int>>) {
                    if (!ParseInt(value, i) || i < -2147483648LL || i > 2147483647LL) return why = "not an int", false;
                    (*p)[index] = static_cast<int>(i);
                } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                    if (!ParseFloat(value, fl)) return why = "not a number", false;
                    (*p)[index] = fl;
                } else {
                    (*p)[index] = value;
                }
                return true;
            }
        },
        f.ref);
}

void WriteUi(Json& j, GameObject* o) {
    if (!o->activeSelf() || o->destroyed()) return;
    for (auto& c : o->components()) {
        if (auto* t = dynamic_cast<Text*>(c.get())) j.Key(o->Path()).Str(t->text);
        else if (auto* f = dynamic_cast<InputField*>(c.get())) j.Key(o->Path()).Str(f->text);
    }
    for (auto* ch : o->children()) WriteUi(j, ch);
}

}  // namespace

Driver::Driver(Game& g) : game(g) {}

void Driver::AddStateSection(StateSection section) { Sections().push_back(std::move(section)); }
void Driver::SetTileLocator(TileLocator locator) { Locator() = std::move(locator); }
void Driver::AddCommand(const std::string& name, Command command) { Commands()[name] = std::move(command); }

std::vector<std::string> Driver::Tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuote = false, have = false;
    for (char c : line) {
        if (c == '"') {
            inQuote = !inQuote;
            have = true;
        } else if (!inQuote && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) out.push_back(cur);
    return out;
}

std::string Driver::Ok() {
    Json j;
    j.BeginObject()
        .Key("ok").Bool(true)
        .Key("scene").Str(game.engine().SceneName())
        .Key("frame").Int(game.engine().frame())
        .Key("time").Num(game.engine().time())
        .EndObject();
    return j.str();
}

void Driver::Frames(int n) {
    for (int i = 0; i < n && !game.engine().QuitRequested(); ++i) game.Step(stepDt);
}

std::string Driver::Step(int frames, float dt) {
    for (int i = 0; i < frames && !game.engine().QuitRequested(); ++i) game.Step(dt);
    return Ok();
}

std::string Driver::Execute(const std::string& line) {
    auto args = Tokenize(line);
    if (args.empty()) return Error("empty command");
    const std::string& cmd = args[0];
    InputQueue& q = game.engine().inputQueue();
    auto needArgs = [&](size_t n) { return args.size() >= n + 1; };
    auto xy = [&](size_t at, Vec2& p) {
        return args.size() > at + 1 && ParseFloat(args[at], p.x) && ParseFloat(args[at + 1], p.y);
    };

    if (cmd == "step") {
        long long n = 1;
        float dt = stepDt;
        if (args.size() > 1 && (!ParseInt(args[1], n) || n < 0 || n > 10000000)) return Error("step N [DT]: bad N");
        if (args.size() > 2 && (!ParseFloat(args[2], dt) || dt <= 0 || dt > 10)) return Error("step N [DT]: bad DT");
        return Step(static_cast<int>(n), dt);
    }
    if (cmd == "wait") {
        float s;
        if (!needArgs(1) || !ParseFloat(args[1], s) || s < 0 || s > 100000) return Error("wait S: bad S");
        return Step(static_cast<int>(std::lround(s / stepDt)), stepDt);
    }
    if (cmd == "key") {
        if (!needArgs(1)) return Error("key NAME");
        auto it = KeyNames().find(AsciiLower(args[1]));
        if (it == KeyNames().end()) return Error("unknown key " + args[1]);
        q.KeyPress(it->second);
        return Step(1, stepDt);
    }
    if (cmd == "press" || cmd == "move" || cmd == "release") {
        Vec2 p;
        if (!xy(1, p)) return Error(cmd + " X Y");
        if (cmd == "press") q.PointerDown(p);
        else if (cmd == "move") q.PointerMove(p);
        else q.PointerUp(p);
        return Step(1, stepDt);
    }
    if (cmd == "tap") {
        Vec2 p;
        float hold = 0.1f;
        if (!xy(1, p)) return Error("tap X Y [HOLD_S]");
        if (args.size() > 3 && (!ParseFloat(args[3], hold) || hold < 0 || hold > 600)) return Error("tap: bad HOLD_S");
        q.PointerMove(p);
        q.PointerDown(p);
        Frames(std::max(1, static_cast<int>(std::lround(hold / stepDt))));
        q.PointerUp(p);
        return Step(1, stepDt);
    }
    if (cmd == "touch") {
        long long id;
        Vec2 p;
        if (!needArgs(3) || !ParseInt(args[1], id) || !xy(2, p)) return Error("touch ID X Y");
        q.TouchSet(static_cast<int>(id), p);
        return Step(1, stepDt);
    }
    if (cmd == "untouch") {
        long long id;
        if (!needArgs(1) || !ParseInt(args[1], id)) return Error("untouch ID");
        q.TouchRemove(static_cast<int>(id));
        return Step(1, stepDt);
    }
    if (cmd == "wheel") {
        float d;
        if (!needArgs(1) || !ParseFloat(args[1], d)) return Error("wheel D");
        q.Wheel(d);
        return Step(1, stepDt);
    }
    if (cmd == "type") {
        size_t at = line.find("type");
        std::string text = line.substr(at + 4);
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        q.Text(text);
        return Step(1, stepDt);
    }
    if (cmd == "click") {
        if (!needArgs(1)) return Error("click PATH");
        std::string path = line.substr(line.find("click") + 5);
        while (!path.empty() && path.front() == ' ') path.erase(0, 1);
        while (!path.empty() && (path.back() == ' ' || path.back() == '\r')) path.pop_back();
        if (path.size() > 1 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
        GameObject* o = game.engine().Find(path);
        Widget* w = o ? o->GetComponent<Widget>() : nullptr;
        if (!w) return Error("no widget at " + path);
        Vec2 c = w->ScreenRect().Center();
        q.PointerMove(c);
        q.PointerDown(c);
        Frames(1);
        q.PointerUp(c);
        return Step(1, stepDt);
    }
    if (cmd == "tile") {
        if (!needArgs(1)) return Error("tile NAME");
        float x = 0, y = 0;
        if (!Locator() || !Locator()(game, args[1], x, y)) return Error("no tile " + args[1]);
        Json j;
        j.BeginObject().Key("x").Num(x).Key("y").Num(y).EndObject();
        return j.str();
    }
    if (cmd == "pick") {
        // What a tap at this point would hit: the same ray the game casts.
        Vec2 p;
        if (!xy(1, p)) return Error("pick X Y");
        Camera* cam = MainCamera(game.engine());
        if (!cam) return Error("no camera");
        RaycastHit hit;
        Json j;
        j.BeginObject().Key("hit");
        if (Raycast(game.engine(), cam->ScreenPointToRay(p), 2000, hit)) j.Str(hit.object->name());
        else j.Null();
        j.EndObject();
        return j.str();
    }
    if (cmd == "message") {
        if (!needArgs(2)) return Error("message PATH NAME [ARG]");
        GameObject* o = game.engine().Find(args[1]);
        if (!o) return Error("no object at " + args[1]);
        o->SendMessage(args[2], args.size() > 3 ? ParseArg(args[3]) : MessageArg{});
        return Ok();
    }
    if (cmd == "state") return State(args.size() > 1 && args[1] == "full");
    if (cmd == "prefs") return Prefs();
    if (cmd == "set") return Set(args);
    if (cmd == "load") {
        if (!needArgs(1)) return Error("load SCENE");
        if (!game.engine().HasScene(args[1])) return Error("no scene " + args[1]);
        game.engine().LoadScene(args[1]);
        return Step(1, stepDt);
    }
    if (cmd == "screenshot") {
        if (!needArgs(1)) return Error("screenshot FILE");
        if (!screenshot) return Error("screenshot needs the window");
        if (!screenshot(args[1])) return Error("screenshot failed: " + args[1]);
        return Ok();
    }
    if (cmd == "quit") {
        quit = true;
        return Ok();
    }
    if (auto it = Commands().find(cmd); it != Commands().end())
        return it->second(game, std::vector<std::string>(args.begin() + 1, args.end()));
    return Error("unknown command " + cmd);
}

std::string Driver::State(bool full) {
    Engine& e = game.engine();
    Json j;
    j.BeginObject();
    j.Key("scene").Str(e.SceneName());
    j.Key("frame").Int(e.frame());
    j.Key("time").Num(e.time());
    j.Key("suspended").Bool(e.Suspended());
    j.Key("statics").BeginObject();
    for (auto& [owner, fields] : game.state().Owners()) {
        j.Key(owner).BeginObject();
        for (auto& f : fields) {
            if (f.bulky && !full) continue;
            j.Key(f.name);
            WriteField(j, f);
        }
        j.EndObject();
    }
    j.EndObject();
    for (auto& section : Sections()) section(game, j);
    j.Key("ui").BeginObject();
    for (GameObject* root : e.Roots()) WriteUi(j, root);
    j.EndObject();
    // What was said since the last state, so tests and the bot hear speech without a device.
    j.Key("speech").BeginArray();
    if (auto* speech = e.Service<Speech>())
        for (const Utterance& u : speech->TakeSpoken())
            j.BeginObject()
                .Key("text").Str(u.text)
                .Key("voice").Str(u.voice)
                .Key("ms").Int(u.durationMs)
                .Key("heard").Bool(u.heard)
                .EndObject();
    j.EndArray();
    j.Key("log").BeginArray();
    for (auto& l : Log::Get().TakeCaptured()) j.Str(l);
    j.EndArray();
    j.EndObject();
    return j.str();
}

std::string Driver::Prefs() {
    Json j;
    j.BeginObject();
    for (auto& e : game.engine().prefs().All()) {
        j.Key(e.key);
        if (e.isFloat) j.Num(e.value);
        else j.Int(static_cast<long long>(e.value));
    }
    j.EndObject();
    return j.str();
}

std::string Driver::Set(const std::vector<std::string>& args) {
    if (args.size() < 3) return Error("set OWNER.FIELD[I] VALUE");
    std::string target = args[1];
    size_t dot = target.find('.');
    if (dot == std::string::npos) return Error("set OWNER.FIELD[I] VALUE");
    std::string owner = target.substr(0, dot), field = target.substr(dot + 1);
    int index = -1;
    if (size_t br = field.find('['); br != std::string::npos) {
        long long i;
        if (field.back() != ']' || !ParseInt(field.substr(br + 1, field.size() - br - 2), i) || i < 0 || i > 100000)
            return Error("bad index in " + target);
        index = static_cast<int>(i);
        field = field.substr(0, br);
    }
    std::string value = args[2];
    for (size_t k = 3; k < args.size(); ++k) value += " " + args[k];
    for (auto& [name, fields] : game.state().Owners()) {
        if (name != owner) continue;
        for (auto& f : fields) {
            if (f.name != field) continue;
            std::string why;
            if (!SetField(f, index, value, why)) return Error(why);
            return Ok();
        }
        return Error("no field " + field + " in " + owner);
    }
    return Error("no owner " + owner);
}

}  // namespace lexi
