// Database: the game's only client of the score server — a connection check that leaves its
// outcome in m_connected, and keyed inserts of one record into a named server table. The device
// report, the error reports and the leaderboard all send through it; it owns no socket, every
// request goes through the engine's HTTP client.
//
//   auto answer = std::make_shared<Database::InsertAnswer>();
//   co_await Database::iAddToDB(Database::dbInsertItem("devices", std::move(data)), answer);
//   if (answer->body) ...                  // this request's own answer
//
// The server's host and key are settings (ScoreServerHost, ScoreServerKey), never logged; an
// empty host, or one under the reserved ".invalid" (as shipped), turns the score server off:
// every check answers "not connected" without a request, and nothing is reported.
//
// Contents: addresses and key · insert items · outcomes · routines · component.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/DateTime.h"

class Database : public engine::Component {
 public:
  // --- Addresses and key ----------------------------------------------------------------------
  // The game's number at the score server (request paths and the "appid" fields).
  static constexpr int AppID = 1;
  // Seconds of real time.
  static constexpr float c_CheckTimeoutSeconds = 5.0f;
  static constexpr float c_InsertTimeoutSeconds = 15.0f;

  // The server key (the setting ScoreServerKey), mixed into the request key; also the save-file
  // password.
  static std::string SecretKey();
  // "https://" + ScoreServerHost + "/leaderboarddata/"; "" when the host is empty, ends in
  // ".invalid" or is not a plain host name (with an optional port), so that a setting can
  // never change the path.
  static std::string BaseURL();
  static std::string ConnectionCheckURL();  // BaseURL + "checkconnection.htm"
  static std::string AddToDBURL();          // BaseURL + "adddata1.php?"
  static std::string GetHighScoresURL();    // BaseURL + "highscores/"
  // Letters, digits, '-' and '.', then optionally ':' and a port of 1 to 5 digits.
  static bool IsValidHost(std::string_view host);

  // The request key: Md5Sum of the device id followed directly by SecretKey.
  static std::string GetHashedKey();
  // MD5 of the UTF-8 bytes, 32 lower-case hex digits.
  static std::string Md5Sum(std::string_view text);

  // --- Insert items ---------------------------------------------------------------------------
  // One insert request: the server table, the operation, what the server is to answer, and the
  // record's fields in the order they go on the wire.
  class dbInsertItem {
   public:
    enum class e_result { none = 0, id = 1, rank = 2 };

    // A field value, turned into its wire text as it is stored, the same under any locale:
    // bools "1"/"0", whole numbers as digits, floating-point numbers in their shortest form
    // with a point, dates "yyyy-MM-dd HH:mm:ss", enumerations by their registered names.
    class Value {
     public:
      Value(bool value) : m_text(value ? "1" : "0") {}
      Value(const char* text) : m_text(text ? text : "") {}
      Value(std::string text) : m_text(std::move(text)) {}
      Value(std::string_view text) : m_text(text) {}
      Value(const engine::DateTime& time) : m_text(time.ToString()) {}
      Value(float value);
      Value(double value);
      template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
      Value(T value) : m_text(std::to_string(value)) {}
      template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
      Value(T value) : m_text(EnumName(engine::TypeRegistry::FindEnum<T>(), static_cast<int>(value))) {}

      const std::string& Text() const { return m_text; }

     private:
      // The registered name; the number when the enumeration or the value is not registered.
      static std::string EnumName(const engine::EnumInfo* info, int value);
      std::string m_text;
    };
    using Field = std::pair<std::string, std::string>;

    dbInsertItem(std::string table, std::vector<std::pair<std::string, Value>> data,
                 e_result showResult = e_result::none);
    dbInsertItem(std::string table, std::string mode, std::vector<std::pair<std::string, Value>> data,
                 e_result showResult);

    // Sets a field: a new key goes last, a key already there keeps its place.
    void Set(std::string key, Value value);
    // The field texts in insertion order.
    const std::vector<Field>& Data() const { return data; }

    // The name sent as "showresult".
    static const char* ResultName(e_result result);

    std::string URL;    // always AddToDBURL when made
    std::string table;  // "devices", "exceptions", "leaderboard", ...
    std::string mode = "insert";
    e_result showResult = e_result::none;
    // Field name to file path: each existing file goes as a field carrying its bytes.
    std::vector<std::pair<std::string, std::string>> attachments;

   private:
    std::vector<Field> data;
  };

  // The full address of an insert: URL, then key, mode, deviceid, table (escaped, the only
  // escaped value) and showresult, in that order.
  static std::string InsertUrl(const dbInsertItem& item);
  // The form: the fields in insertion order, then the attachments that exist as files.
  static engine::HttpForm InsertForm(const dbInsertItem& item);

  // --- Outcomes -------------------------------------------------------------------------------
  // What one insert came to. Shared with the caller so that overlapping requests never read
  // each other's answers.
  struct InsertAnswer {
    bool sent = false;                // the connection check passed and the form was posted
    std::optional<std::string> body;  // the answer when the insert succeeded, else nullopt
  };

  // The outcome of the last connection check: no value while one runs or before the first.
  std::optional<bool> m_connected;
  // The answer text of the last insert that succeeded; nullopt after one that failed or was
  // never sent. Shared by every request: the last to end wins.
  static inline std::optional<std::string> LastResults;
  static inline bool Succeeded = false;

  // --- Routines (each runs on the Database object) --------------------------------------------
  // The cached instance; else the Database in the loaded scenes; else a new object "Database".
  static Database* Instance();

  // Clears m_connected, runs the check and leaves its outcome in m_connected. `companyServer`
  // has no effect: the check always goes to the score server.
  static engine::Routine iCheckNetworkConnection(bool offerRetry = false, bool companyServer = false);
  // The check itself. With offerRetry, a failed check asks the player whether to try again, as
  // often as they answer Yes.
  static engine::Routine iTestConnection(bool offerRetry, bool companyServer);
  // Starts iAddToDB for the item and returns at once; nobody waits for the answer.
  static void AddToDB(dbInsertItem item);
  // Checks the connection, posts the insert and judges the answer. The outcome goes to `answer`
  // (when given) and to LastResults and Succeeded.
  static engine::Routine iAddToDB(dbInsertItem item, std::shared_ptr<InsertAnswer> answer = nullptr);

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  static void RegisterType();

 private:
  // The check with its outcome written to `outcome` as well as to m_connected.
  static engine::Routine iTestConnectionInto(bool offerRetry, std::shared_ptr<std::optional<bool>> outcome);
  static void ClearStatics();

  static inline engine::Ref<Database> instance;
};
