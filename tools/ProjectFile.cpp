/*
 * Reads, checks, writes and edits the JSON text of a project. ReadProjectFile loads the text and
 * hands it, with the file's folder, to ReadProjectText, which parses it and lets Fill copy it into
 * a Project. The checks report a bad value by throwing BadProject, and ReadProjectText turns that,
 * like the JSON library's exceptions, into false and an error line. Fill reads the project-wide
 * settings before the classes, because ReadClass takes its defaults from them. WriteProjectText
 * and EditProjectText go the other way; ordered_json keeps the keys in the order they were
 * inserted or read.
 */
#include "ProjectFile.h"

#include "ConnectionString.h"
#include "FileText.h"
#include "GenOptions.h"
#include "Generate.h"
#include "GenerateClassRules.h"
#include "GeneratorNames.h"
#include "TextUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <new>

using Json = nlohmann::ordered_json;

namespace {

// Carries a finished message from the checks to ReadProjectText. It does not derive from
// std::exception, so only a handler naming this type catches it, and code that throws it must run
// inside that try block.
struct BadProject {
    std::string what;
};

// Refuses every key of the object that is not one of known.
void CheckKeys(const Json& object, std::initializer_list<const char*> known,
               const std::string& where)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* key : known)
            found = found || it.key() == key;
        // The key comes from the input, so it is escaped before it goes into the one-line error;
        // the known names used elsewhere are literals and need no escaping.
        if (!found)
            throw BadProject{where + "\"" + text::EscapedForLine(it.key()) + "\": unknown key"};
    }
}

// The pointer refers into the object and lasts only as long as it does. A key written with the
// value null is found, not absent, so the type checks refuse it instead of applying a default.
const Json* Find(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json& Required(const Json& object, const char* key, const std::string& where)
{
    const Json* value = Find(object, key);
    if (value == nullptr)
        throw BadProject{where + "\"" + key + "\": missing"};
    return *value;
}

// where is the path in front of the key, with its dot: "classes[2]." and key "file" give
// classes[2]."file": in the message.
std::string StringOf(const Json& value, const char* key, const std::string& where)
{
    if (!value.is_string())
        throw BadProject{where + "\"" + key + "\": expected a string, found " + value.type_name()};
    std::string text = value.get<std::string>();
    if (text.empty())
        throw BadProject{where + "\"" + key + "\": may not be empty"};
    return text;
}

// A null pointer means the key was left out and yields otherwise. Numbers do not count as
// booleans: 1 is refused.
bool BoolOf(const Json* value, const char* key, const std::string& where, bool otherwise)
{
    if (value == nullptr)
        return otherwise;
    if (!value->is_boolean())
        throw BadProject{where + "\"" + key + "\": expected true or false, found " +
                         value->type_name()};
    return value->get<bool>();
}

// An optional list of non-empty pattern strings.
std::vector<std::string> PatternsOf(const Json* value, const char* key)
{
    std::vector<std::string> patterns;
    if (value == nullptr)
        return patterns;
    if (!value->is_array())
        throw BadProject{std::string("\"") + key +
                         "\": expected an array of name patterns, found " + value->type_name()};
    // An empty array gives the same empty list as a missing key. The position of a bad pattern is
    // not reported, only the list's key.
    for (const Json& pattern : *value)
        patterns.push_back(StringOf(pattern, key, ""));
    return patterns;
}

// "describe": "first" or "run"; true for "run".
bool RunsOf(const Json* value, const std::string& where, bool otherwise)
{
    if (value == nullptr)
        return otherwise;
    // The type is tested first, then the exact lower-case words; "Run" is refused. dump() shows
    // the value as JSON, with its quotes and with line breaks escaped, so the error stays on one
    // line.
    if (!value->is_string() || (*value != "first" && *value != "run"))
        throw BadProject{where + "\"describe\": expected \"first\" or \"run\", found " +
                         value->dump()};
    return *value == "run";
}

// "values": an object of parameter names and their texts (numbers are
// taken as they are written).
TrialValues ValuesOf(const Json* value, const std::string& where)
{
    TrialValues values;
    if (value == nullptr)
        return values;
    if (!value->is_object())
        throw BadProject{where + "\"values\": expected an object, found " + value->type_name()};
    // An integer 7 is stored as the text "7", just like the string "7". An empty string is
    // accepted here, unlike in StringOf, while true, null and nested containers are refused.
    for (auto it = value->begin(); it != value->end(); ++it) {
        if (it->is_string())
            values[it.key()] = it->get<std::string>();
        else if (it->is_number())
            values[it.key()] = it->dump();
        else
            throw BadProject{where + "\"values\".\"" + text::EscapedForLine(it.key()) +
                             "\": expected a string or a number, found " + it->type_name()};
    }
    return values;
}

void CheckFileName(const std::string& file, const std::string& where)
{
    // The length 3 is needed: without it the string would end at the NUL, and a name holding a NUL
    // byte would pass this test.
    if (file.find_first_of(std::string("/\\\0", 3)) != std::string::npos || file == "." ||
        file == "..")
        throw BadProject{where + "\"file\": a file name without a folder is expected: " +
                         text::EscapedForLine(file)};
    const std::string problem = FileNameProblem(file);
    if (!problem.empty())
        throw BadProject{where + "\"file\": " + problem + ": " + text::EscapedForLine(file)};
}

// A project file travels with a repository and runs in CI: its connection
// string may only name a configured data source or driver. A DRIVER given
// as a path would load that library, SAVEFILE would write a file and
// FILEDSN read one.
void CheckDataSourceKeywords(const std::string& dataSource)
{
    for (const ConnectionAttribute& a : AttributesOf(dataSource)) {
        // Upper-casing makes the match ignore letter case, so SaveFile is refused like SAVEFILE.
        // The message repeats the keyword as the user wrote it.
        const std::string key = text::ToUpperAscii(a.key);
        if (key == "SAVEFILE" || key == "FILEDSN")
            throw BadProject{"\"dataSource\": " + text::EscapedForLine(a.key) +
                             " is not taken in a project file; name a configured data source "
                             "with DSN= or a driver with DRIVER={name}"};
        // Either kind of slash anywhere in the value makes it a path: DRIVER=/opt/libx.so is
        // refused, DRIVER={Name} is taken.
        if (key == "DRIVER" && a.value.find_first_of("/\\") != std::string::npos)
            throw BadProject{"\"dataSource\": " + text::EscapedForLine(a.key) +
                             " given as a path is not taken in a project file; name a driver "
                             "the driver manager knows, as DRIVER={name}"};
    }
}

// project must already hold its execute and run values, since they stand in for the ones this
// entry leaves out. Nothing is added to the project here; a bad entry throws before the caller
// appends it.
ProjectClass ReadClass(const Json& entry, const std::string& where, const Project& project)
{
    if (!entry.is_object())
        throw BadProject{where + ": expected an object, found " + entry.type_name()};
    const std::string inside = where + ".";
    CheckKeys(entry, {"procedure", "class", "file", "execute", "describe", "values"}, inside);
    ProjectClass c;
    c.procedure = StringOf(Required(entry, "procedure", inside), "procedure", inside);
    c.className = StringOf(Required(entry, "class", inside), "class", inside);
    if (!IsValidClassSymbol(c.className))
        throw BadProject{inside + "\"class\": " + kInvalidSymbol + " " +
                         text::EscapedForLine(c.className)};
    const Json* file = Find(entry, "file");
    c.fileName = file ? StringOf(*file, "file", inside) : DefaultFileName(c.className);
    // The derived default name passes through the same check as a given one, so both keep to the
    // same rules.
    CheckFileName(c.fileName, inside);
    c.execute = BoolOf(Find(entry, "execute"), "execute", inside, project.execute);
    c.run = RunsOf(Find(entry, "describe"), inside, project.run);
    c.values = ValuesOf(Find(entry, "values"), inside);
    return c;
}

// Two classes may not write the same file: the second would replace the
// first one's. Implementation files and headers are both compared.
void CheckFilesNamedOnce(const std::vector<ProjectClass>& classes)
{
    // Maps each file name to the index of the first class that writes it. Names are compared byte
    // by byte, so letter case counts.
    std::map<std::string, size_t> owner;
    for (size_t i = 0; i < classes.size(); ++i)
        for (const std::string& file : {classes[i].fileName, HeaderFileName(classes[i].fileName)}) {
            const auto [at, added] = owner.emplace(file, i);
            // A name met again under the same index is no clash: a class whose two names are equal
            // does not conflict with itself. If classes 0 and 3 both name A.cpp, the error is
            // raised at 3 and points back to 0.
            if (!added && at->second != i)
                throw BadProject{"classes[" + std::to_string(i) +
                                 "].\"file\": " + text::EscapedForLine(file) +
                                 " is also written by classes[" + std::to_string(at->second) + "]"};
        }
}

// The folder as seen from the current directory: an absolute one as it is,
// a relative one after the project file's folder (leading "./" dropped).
std::string Resolve(std::string folder, const std::string& baseFolder)
{
    // Fill passes a folder that StringOf has found non-empty, so there is a first character to
    // look at.
    if (folder[0] == '/')
        return folder;
    // Each round drops "./" and the slashes after it, so ".//./src" becomes "src". For a bare "./"
    // the search finds nothing and the erase empties the string, which the next test takes as the
    // base folder. A leading ".." is kept.
    while (folder.rfind("./", 0) == 0)
        folder.erase(0, folder.find_first_not_of('/', 2));
    if (folder.empty() || folder == ".")
        return baseFolder;
    if (baseFolder == ".")
        return folder;
    // A root base is replaced by nothing, so "/" and "db" give "/db", not "//db"; "proj" and "db"
    // give "proj/db".
    return (baseFolder == "/" ? "" : baseFolder) + "/" + folder;
}

// Throws at the first problem and may leave project half filled; ReadProjectText clears it then.
void Fill(const Json& document, const std::string& baseFolder, Project& project)
{
    if (!document.is_object())
        throw BadProject{std::string("expected an object, found ") + document.type_name()};
    CheckKeys(document,
              {"dataSource", "folder", "execute", "describe", "include", "exclude", "classes"}, "");
    project.dataSource = StringOf(Required(document, "dataSource", ""), "dataSource", "");
    const std::string password = PasswordKeyOf(project.dataSource);
    if (!password.empty())
        throw BadProject{"\"dataSource\": holds a password (" + password +
                         "); keep it in the data source's own settings or give it with "
                         "--password -"};
    CheckDataSourceKeywords(project.dataSource);
    project.folder = StringOf(Required(document, "folder", ""), "folder", "");
    project.directory = Resolve(project.folder, baseFolder);
    // This and the project's "describe" must be read before the loop over the classes, or classes
    // without their own values would inherit the initial false.
    project.execute = BoolOf(Find(document, "execute"), "execute", "", false);
    project.include = PatternsOf(Find(document, "include"), "include");
    project.exclude = PatternsOf(Find(document, "exclude"), "exclude");
    project.run = RunsOf(Find(document, "describe"), "", false);
    const Json& classes = Required(document, "classes", "");
    if (!classes.is_array())
        throw BadProject{std::string("\"classes\": expected an array, found ") +
                         classes.type_name()};
    for (size_t i = 0; i < classes.size(); ++i)
        project.classes.push_back(
            ReadClass(classes[i], "classes[" + std::to_string(i) + "]", project));
    // Runs after the loop because it compares final names, including those derived from class
    // names.
    CheckFilesNamedOnce(project.classes);
}

} // namespace

bool ReadProjectText(const std::string& jsonText, const std::string& baseFolder, Project& project,
                     std::string& error)
{
    // Starting from a fresh Project keeps values of an earlier read out of the result, as the
    // vectors are only appended to.
    project = Project();
    try {
        const std::string problem = JsonTextProblem(jsonText);
        if (!problem.empty())
            throw BadProject{problem};
        // The last key read names a number too large for any type.
        std::string lastKey;
        // Runs during parsing and returns true so that no value is dropped. For {"a": 1, "b":
        // 1e999} the last key noted is "b", which the error then names; a number ahead of any key
        // leaves it empty.
        const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
            if (event == Json::parse_event_t::key)
                lastKey = parsed.get<std::string>();
            return true;
        };
        try {
            Fill(Json::parse(jsonText, noteKeys), baseFolder, project);
        } catch (const Json::out_of_range& e) {
            // Thrown from the inner handler, this reaches the outer BadProject handler below.
            throw BadProject{
                (lastKey.empty() ? "" : "\"" + text::EscapedForLine(lastKey) + "\": ") +
                "a number out of range: " + text::EscapedForLine(e.what())};
        }
        return true;
    } catch (const Json::parse_error& e) {
        error = "malformed JSON: " + text::EscapedForLine(e.what());
    } catch (const BadProject& e) {
        // Must be caught apart from the JSON library's exceptions. Among those, parse_error comes
        // before its base class, which would otherwise take it.
        error = e.what;
    } catch (const Json::exception& e) {
        error = "unreadable project file: " + text::EscapedForLine(e.what());
    } catch (const std::bad_alloc&) {
        error = "out of memory reading the project file";
    }
    // Reached only after a failure: the caller gets an empty project, never a partly read one.
    project = Project();
    return false;
}

bool ReadProjectFile(const std::string& path, Project& project, std::string& error)
{
    std::string text;
    if (!ReadInputFile(path, InputKind::ProjectFile, text, error))
        return false;
    if (ReadProjectText(text, FolderOfPath(path), project, error))
        return true;
    // Only errors in the content get the path put in front here; a failed read has already
    // returned with the error ReadInputFile set.
    error = path + ": " + error;
    return false;
}

bool IsWritableName(const std::string& name)
{
    // Serializing is the test itself: dump() throws type_error for a string that is not valid
    // UTF-8.
    try {
        (void)Json(name).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

// Writes only the keys named here: "describe", "values" and a class's own "execute" are not
// output. A name that fails IsWritableName makes dump() throw, and nothing here catches it.
std::string WriteProjectText(const Project& project)
{
    Json classes = Json::array();
    for (const ProjectClass& c : project.classes)
        classes.push_back(
            Json{{"procedure", c.procedure}, {"class", c.className}, {"file", c.fileName}});
    Json document = Json::object();
    document["dataSource"] = project.dataSource;
    document["folder"] = project.folder;
    document["execute"] = project.execute;
    if (!project.include.empty())
        document["include"] = project.include;
    if (!project.exclude.empty())
        document["exclude"] = project.exclude;
    document["classes"] = std::move(classes);
    return document.dump(2) + "\n";
}

// removed holds indices into the text's "classes" array, each at most once, since a repeated one
// would be erased twice. edited is assigned only after all changes succeeded, so a failure leaves
// it as it was.
bool EditProjectText(const std::string& jsonText, const std::vector<size_t>& removed,
                     const std::vector<ProjectClass>& added, std::string& edited,
                     std::string& error)
{
    try {
        Json document = Json::parse(jsonText);
        Json& classes = document.at("classes");
        std::vector<size_t> gone = removed;
        // Erasing from the highest index down keeps the lower ones valid. For 1 and 3, erasing 1
        // first would move the class at 3 to 2.
        std::sort(gone.rbegin(), gone.rend());
        for (size_t i : gone)
            classes.erase(i);
        for (const ProjectClass& c : added)
            classes.push_back(
                Json{{"procedure", c.procedure}, {"class", c.className}, {"file", c.fileName}});
        edited = document.dump(2) + "\n";
        return true;
    } catch (const Json::exception& e) {
        error = text::EscapedForLine(e.what());
        return false;
    }
}

// "p.json" gives ".", "/p.json" gives "/" and "a/b/p.json" gives "a/b". Resolve treats the first
// two results specially when it joins paths.
std::string FolderOfPath(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
