/*
 * Turns text lines into actions on the game and JSON answers. A line is split into words, the
 * first word picks a row of the command table, and that row's handler checks its arguments, then
 * queues input, changes a field or reads the state. Input commands queue their events first and
 * then run frames, so the answer is built after the game has stepped with them. Frames advance
 * only through these commands, by a fixed step unless "step" names another. The state answer is
 * put together from the registered static fields, the added sections, the visible texts, the
 * speech and the log.
 */
#include "headless/Driver.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Speech.h"
#include "platform/Ui.h"
#include "headless/DriverSections.h"
#include "platform/Utf8.h"

namespace lexi {

namespace {

// Accepts the text only if strtod consumes all of it: "1.5" passes, while "12px" stops at the p
// and fails. "1e39" is a valid double but exceeds FLT_MAX, so it is refused before the cast. On
// failure out keeps its old value, which lets callers preload a default.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Past float's range the conversion has no value to give.
    if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    out = static_cast<float>(v);
    return true;
}

// Decimal only, and the whole word must be used up. strtoll clamps a number that is too large to
// the long long limits without failing here, so the range tests in "step", "set" and ParseArg are
// what turn it away.
bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = v;
    return true;
}

// Picks the argument's type from its spelling, trying the narrowest first: "5" is an int, "5.0"
// and "1e3" are floats, "true" is a bool, and the rest stay strings. A whole number outside the
// int range, such as 3000000000, has no point or exponent and so is passed on as a string.
MessageArg ParseArg(const std::string& s) {
    long long i;
    float f;
    if (ParseInt(s, i) && i >= -2147483647LL && i <= 2147483647LL) return static_cast<int>(i);
    if (s.find_first_of(".eE") != std::string::npos && ParseFloat(s, f)) return f;
    if (s == "true") return true;
    if (s == "false") return false;
    return s;
}

// Names here must be lower case, because the "key" command lowers the typed word before looking it
// up. The map is built once, on the first call.
const std::map<std::string, Key>& KeyNames() {
    static const std::map<std::string, Key> names = {
        {"escape", Key::Escape}, {"back", Key::Back},   {"enter", Key::Enter}, {"return", Key::Enter},
        {"backspace", Key::Backspace}, {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},
        {"down", Key::Down},     {"space", Key::Space}, {"tab", Key::Tab}};
    return names;
}

// The variant holds pointers to the live fields, so the value written is the one at this moment.
void WriteField(Json& j, const FieldRef& f) {
    std::visit(
        [&j](auto* p) {
            using T = std::decay_t<decltype(*p)>;
            // The choice has to be made at compile time: the lambda is instantiated for each
            // pointer type, and a branch meant for another type would not compile.
            if constexpr (std::is_same_v<T, int>) j.Int(*p);
            else if constexpr (std::is_same_v<T, float>) j.Num(*p);
            else if constexpr (std::is_same_v<T, bool>) j.Bool(*p);
            else if constexpr (std::is_same_v<T, std::string>) j.Str(*p);
            else {
                // Whatever is not one of the four plain types is treated as a vector and written
                // element by element.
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
            // Plain fields and vectors part here, since an index is forbidden for the first and
            // required for the second.
            if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                          std::is_same_v<T, std::string>) {
                // An index of -1 stands for a target typed without brackets.
                if (index >= 0) {
                    why = f.name + " is not an array";
                    return false;
                }
                if constexpr (std::is_same_v<T, int>) {
                    // The comma expression stores the reason and then yields false, so one
                    // statement does both. The field is assigned only after parsing and range
                    // checks pass, so a refused value leaves it unchanged.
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
                // A missing index (-1) is refused here too, so a vector can be changed only one
                // element at a time, and setting never makes it grow.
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

// Walks the tree depth first and writes each text or input field under its scene path. An inactive
// or destroyed object ends the walk there, so its children are left out even if they are active
// themselves.
void WriteUi(Json& j, GameObject* o) {
    if (!o->ActiveSelf() || o->Destroyed()) return;
    for (auto& c : o->Components()) {
        if (auto* t = dynamic_cast<Text*>(c.get())) j.Key(o->Path()).Str(t->GetText());
        else if (auto* f = dynamic_cast<InputField*>(c.get())) j.Key(o->Path()).Str(f->GetText());
    }
    for (auto* ch : o->Children()) WriteUi(j, ch);
}

}  // namespace

// The order here is the order of the help list and of the sections in the state answer. Rows a
// host adds later under an existing name replace these.
Driver::Driver(Game& g) : owner(g) {
    AddGameCommands();
    AddBoardSection(*this);
    AddPlaySection(*this);
    AddLearnSection(*this);
}

// A replaced row keeps its place in the table, so the help order does not change.
void Driver::AddCommand(Command command) {
    for (Command& c : commands)
        if (c.name == command.name) {
            c = std::move(command);
            return;
        }
    commands.push_back(std::move(command));
}

std::vector<std::string> Driver::Usage() const {
    std::vector<std::string> out;
    for (const Command& c : commands) out.push_back(c.usage);
    return out;
}

// Gives the section files the same number rules as the commands here.
bool Driver::ReadNumber(const std::string& word, float& out) { return ParseFloat(word, out); }

// Sections are only appended, unlike commands: adding the same one twice would write its member
// twice.
void Driver::AddStateSection(StateSection section) { sections.push_back(std::move(section)); }

std::string Driver::Error(const std::string& what) {
    Json j;
    j.BeginObject().Key("error").Str(what).EndObject();
    return j.str();
}

// A quote only switches grouping on or off and is dropped, so a"b c"d becomes the single word ab
// cd. There is no escape for a quote character, and an unclosed quote runs to the end of the line.
std::vector<std::string> Driver::Tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuote = false, have = false;
    for (char c : line) {
        if (c == '"') {
            inQuote = !inQuote;
            // Marking a word as begun lets a bare pair of quotes produce an empty word, which is
            // how an empty value can be given to "set".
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
    // The last word has no blank after it to close it.
    if (have) out.push_back(cur);
    return out;
}

std::string Driver::Ok() const {
    Json j;
    j.BeginObject()
        .Key("ok").Bool(true)
        .Key("scene").Str(owner.engine().SceneName())
        .Key("frame").Int(owner.engine().Frame())
        .Key("time").Num(owner.engine().Time())
        .EndObject();
    return j.str();
}

// Runs up to n frames at the default step without building an answer, for commands that act again
// afterwards. It stops early once the engine asks to quit.
void Driver::Frames(int n) {
    for (int i = 0; i < n && !owner.engine().QuitRequested(); ++i) owner.Step(stepDt);
}

std::string Driver::Step(int frames, float dt) {
    for (int i = 0; i < frames && !owner.engine().QuitRequested(); ++i) owner.Step(dt);
    return Ok();
}

// The words must match a name exactly, including case. Call holds references to these locals, so a
// handler must not keep it after returning. Nor may a handler add commands, as that could move the
// table and destroy the function being run.
std::string Driver::Execute(const std::string& line) {
    const std::vector<std::string> args = Tokenize(line);
    if (args.empty()) return Error("empty command");
    for (const Command& c : commands)
        if (c.name == args[0]) return c.handler(Call{args, line});
    return Error("unknown command " + args[0]);
}

// The handlers capture this driver and the engine's input queue by reference, so both must stay in
// place for as long as the table is used.
void Driver::AddGameCommands() {
    InputQueue& q = owner.engine().inputQueue();
    // Reads X from word number at and Y from the next one; p may already hold X when Y turns out
    // to be unreadable.
    auto xy = [](const std::vector<std::string>& args, size_t at, Vec2& p) {
        return args.size() > at + 1 && ParseFloat(args[at], p.x) && ParseFloat(args[at + 1], p.y);
    };
    // The text after the command word, as typed (paths and typed text may hold spaces).
    auto rest = [](const Call& c) {
        std::string text = c.line.substr(c.line.find(c.args[0]) + c.args[0].size());
        return text;
    };

    AddCommand({"step", "step N [DT]", [this](const Call& c) {
                    long long n = 1;
                    float dt = stepDt;
                    const auto& a = c.args;
                    // Zero is allowed and runs no frame, which makes "step 0" a plain status
                    // query.
                    if (a.size() > 1 && (!ParseInt(a[1], n) || n < 0 || n > 10000000)) return Error("step N [DT]: bad N");
                    if (a.size() > 2 && (!ParseFloat(a[2], dt) || dt <= 0 || dt > 10)) return Error("step N [DT]: bad DT");
                    return Step(static_cast<int>(n), dt);
                }});
    AddCommand({"wait", "wait S", [this](const Call& c) {
                    float s;
                    if (c.args.size() < 2 || !ParseFloat(c.args[1], s) || s < 0 || s > 100000) return Error("wait S: bad S");
                    // Seconds are rounded to whole frames: at 1/60 s a step, 0.5 gives 30 frames,
                    // and 0.004 rounds down to none. The upper limit of 100000 s gives about 6
                    // million frames, well within int.
                    return Step(static_cast<int>(std::lround(s / stepDt)), stepDt);
                }});
    for (const char* name : {"press", "move", "release"}) {
        // Each handler needs its own copy of the name, since it runs long after this loop has
        // ended.
        const std::string cmd = name;
        AddCommand({cmd, cmd + " X Y", [this, &q, cmd, xy](const Call& c) {
                        Vec2 p;
                        if (!xy(c.args, 1, p)) return Error(cmd + " X Y");
                        if (cmd == "press") q.PointerDown(p);
                        else if (cmd == "move") q.PointerMove(p);
                        else q.PointerUp(p);
                        return Step(1, stepDt);
                    }});
    }
    AddCommand({"tap", "tap X Y [HOLD_S]", [this, &q, xy](const Call& c) {
                    Vec2 p;
                    float hold = 0.1f;
                    if (!xy(c.args, 1, p)) return Error("tap X Y [HOLD_S]");
                    if (c.args.size() > 3 && (!ParseFloat(c.args[3], hold) || hold < 0 || hold > 600))
                        return Error("tap: bad HOLD_S");
                    // The pointer is moved to the point before it goes down there, and the
                    // position stays the same through the release.
                    q.PointerMove(p);
                    q.PointerDown(p);
                    // The default hold of 0.1 s is 6 frames. At least one frame always separates
                    // press and release, even with a hold of 0, so the two are not queued for the
                    // same frame.
                    Frames(std::max(1, static_cast<int>(std::lround(hold / stepDt))));
                    q.PointerUp(p);
                    return Step(1, stepDt);
                }});
    AddCommand({"touch", "touch ID X Y", [this, &q, xy](const Call& c) {
                    long long id;
                    Vec2 p;
                    // The ID takes word 1, so the coordinates start at word 2.
                    if (c.args.size() < 4 || !ParseInt(c.args[1], id) || !xy(c.args, 2, p)) return Error("touch ID X Y");
                    q.TouchSet(static_cast<int>(id), p);
                    return Step(1, stepDt);
                }});
    AddCommand({"untouch", "untouch ID", [this, &q](const Call& c) {
                    long long id;
                    if (c.args.size() < 2 || !ParseInt(c.args[1], id)) return Error("untouch ID");
                    q.TouchRemove(static_cast<int>(id));
                    return Step(1, stepDt);
                }});
    AddCommand({"wheel", "wheel D", [this, &q](const Call& c) {
                    float d;
                    if (c.args.size() < 2 || !ParseFloat(c.args[1], d)) return Error("wheel D");
                    q.Wheel(d);
                    return Step(1, stepDt);
                }});
    AddCommand({"key", "key NAME", [this, &q](const Call& c) {
                    if (c.args.size() < 2) return Error("key NAME");
                    auto it = KeyNames().find(AsciiLower(c.args[1]));
                    if (it == KeyNames().end()) return Error("unknown key " + c.args[1]);
                    q.KeyPress(it->second);
                    return Step(1, stepDt);
                }});
    AddCommand({"type", "type TEXT", [this, &q, rest](const Call& c) {
                    std::string text = rest(c);
                    // Only the one space that separates the command from its text is dropped;
                    // further leading spaces are part of what is typed.
                    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
                    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
                    q.Text(text);
                    return Step(1, stepDt);
                }});
    AddCommand({"click", "click PATH", [this, &q, rest](const Call& c) {
                    if (c.args.size() < 2) return Error("click PATH");
                    std::string path = rest(c);
                    while (!path.empty() && path.front() == ' ') path.erase(0, 1);
                    while (!path.empty() && (path.back() == ' ' || path.back() == '\r')) path.pop_back();
                    // The path is cut from the raw line, where Tokenize has not removed the
                    // quotes, so an enclosing pair is taken off here.
                    if (path.size() > 1 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
                    GameObject* o = owner.engine().Find(path);
                    Widget* w = o ? o->GetComponent<Widget>() : nullptr;
                    if (!w) return Error("no widget at " + path);
                    // The centre is taken once, before any frame runs, so a widget that moves
                    // after the press is still released at its old position.
                    Vec2 centre = w->ScreenRect().Center();
                    q.PointerMove(centre);
                    q.PointerDown(centre);
                    Frames(1);
                    q.PointerUp(centre);
                    return Step(1, stepDt);
                }});
    AddCommand({"message", "message PATH NAME [ARG]", [this](const Call& c) {
                    const auto& a = c.args;
                    if (a.size() < 3) return Error("message PATH NAME [ARG]");
                    GameObject* o = owner.engine().Find(a[1]);
                    if (!o) return Error("no object at " + a[1]);
                    // The message goes straight to the object and no frame is run, so effects that
                    // wait for an update show only after a later step. The path is a single word
                    // here and needs quotes if it holds spaces.
                    o->SendMessage(a[2], a.size() > 3 ? ParseArg(a[3]) : MessageArg{});
                    return Ok();
                }});
    AddCommand({"state", "state [full]",
                [this](const Call& c) { return State(c.args.size() > 1 && c.args[1] == "full"); }});
    AddCommand({"prefs", "prefs", [this](const Call&) { return Prefs(); }});
    AddCommand({"set", "set OWNER.FIELD[I] VALUE", [this](const Call& c) { return Set(c.args); }});
    AddCommand({"load", "load SCENE", [this](const Call& c) {
                    if (c.args.size() < 2) return Error("load SCENE");
                    if (!owner.engine().HasScene(c.args[1])) return Error("no scene " + c.args[1]);
                    owner.engine().LoadScene(c.args[1]);
                    return Step(1, stepDt);
                }});
    AddCommand({"screenshot", "screenshot FILE", [this](const Call& c) {
                    if (c.args.size() < 2) return Error("screenshot FILE");
                    // The hook is empty until a host sets it.
                    if (!screenshot) return Error("screenshot needs the window");
                    if (!screenshot(c.args[1])) return Error("screenshot failed: " + c.args[1]);
                    return Ok();
                }});
    AddCommand({"help", "help", [this](const Call&) {
                    Json j;
                    j.BeginObject().Key("commands").BeginArray();
                    // The table is read at the time of the call, so rows added after construction
                    // are listed too.
                    for (const std::string& u : Usage()) j.Str(u);
                    j.EndArray().EndObject();
                    return j.str();
                }});
    AddCommand({"quit", "quit", [this](const Call&) {
                    // Sets only the driver's own flag, which QuitRequested reports. The stepping
                    // loops watch the engine's quit request instead.
                    quit = true;
                    return Ok();
                }});
}

// Runs no frame, but it is not a pure read: the speech it reports is taken, so a second call lists
// only what was said in between.
std::string Driver::State(bool full) {
    Engine& e = owner.engine();
    Json j;
    j.BeginObject();
    j.Key("scene").Str(e.SceneName());
    j.Key("frame").Int(e.Frame());
    j.Key("time").Num(e.Time());
    j.Key("suspended").Bool(e.Suspended());
    j.Key("statics").BeginObject();
    // Inside this loop owner is the name of a group of statics and hides the Game member. The
    // range expression is evaluated before that name exists, so it still means the game.
    for (auto& [owner, fields] : owner.State().Owners()) {
        j.Key(owner).BeginObject();
        for (auto& f : fields) {
            if (f.bulky && !full) continue;
            j.Key(f.name);
            WriteField(j, f);
        }
        j.EndObject();
    }
    j.EndObject();
    // Sections write into the object that is still open here. Each must add complete members or
    // nothing at all, and close whatever it opens.
    for (auto& section : sections) section(owner, j);
    j.Key("ui").BeginObject();
    for (GameObject* root : e.Roots()) WriteUi(j, root);
    j.EndObject();
    // What was said since the last state, so tests and the bot hear speech without a device.
    j.Key("speech").BeginArray();
    // Without a speech service the member is still present, as an empty array.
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

// The limit of 9.2e18 lies just below 2^63, about 9.223e18, so the cast to long long stays
// defined. The range test is negated so that a NaN, which fails both comparisons, also goes out
// through Num.
std::string Driver::Prefs() {
    Json j;
    j.BeginObject();
    for (auto& e : owner.engine().prefs().All()) {
        j.Key(e.key);
        // An int no 64 bits hold (a foreign or damaged row) is shown as the number it is.
        if (e.isFloat || !(e.value >= -9.2e18 && e.value <= 9.2e18)) j.Num(e.value);
        else j.Int(static_cast<long long>(e.value));
    }
    j.EndObject();
    return j.str();
}

// Splits the target at its first dot. For "set A.b[2] x y" the owner is A, the field b, the index
// 2 and the value "x y". No frame is run afterwards.
std::string Driver::Set(const std::vector<std::string>& args) {
    if (args.size() < 3) return Error("set OWNER.FIELD[I] VALUE");
    std::string target = args[1];
    size_t dot = target.find('.');
    if (dot == std::string::npos) return Error("set OWNER.FIELD[I] VALUE");
    std::string ownerName = target.substr(0, dot), field = target.substr(dot + 1);
    int index = -1;
    if (size_t br = field.find('['); br != std::string::npos) {
        long long i;
        // For "b[2]" the bracket is at 1 and the size is 4, so one character from position 2 is
        // read. Empty brackets leave an empty string, which ParseInt refuses.
        if (field.back() != ']' || !ParseInt(field.substr(br + 1, field.size() - br - 2), i) || i < 0 || i > 100000)
            return Error("bad index in " + target);
        index = static_cast<int>(i);
        field = field.substr(0, br);
    }
    std::string value = args[2];
    // The remaining words are joined by single spaces, so a run of blanks survives only inside
    // quotes.
    for (size_t k = 3; k < args.size(); ++k) value += " " + args[k];
    for (auto& [name, fields] : owner.State().Owners()) {
        if (name != ownerName) continue;
        for (auto& f : fields) {
            if (f.name != field) continue;
            std::string why;
            if (!SetField(f, index, value, why)) return Error(why);
            return Ok();
        }
        // The owner matched but the field did not, so the search ends here with an error that says
        // which part was wrong.
        return Error("no field " + field + " in " + ownerName);
    }
    return Error("no owner " + ownerName);
}

}  // namespace lexi
