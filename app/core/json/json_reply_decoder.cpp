#include "core/json/json_reply_decoder.h"

#include "core/json/system_map.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <QThread>
#include <QThreadPool>
#include <QtGlobal>

#include <simdjson.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

namespace sj = simdjson::dom;

// A long reply's rows are many small blocks, all freed when the next answer
// replaces them. glibc hands the freed top of the heap back to the system
// once more than 128 KiB of it is free, so each answer faulted its pages in
// again (most of a search's time with 20,000 rows). The heap keeps up to
// 64 MiB free instead; blocks from 4 MiB up still get mappings of their own,
// which go back to the system when freed.
void keepFreedHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
Q_CONSTRUCTOR_FUNCTION(keepFreedHeap)

// Deeper documents go to QJsonDocument, whose own limit then applies.
constexpr std::size_t kJsonReplyMaxDepth = 256;
// One parser per thread is reused up to this size, so its buffers are not
// allocated and faulted in again for every reply; larger bodies get their own.
constexpr std::size_t kJsonReplyReusedCapacity = 64 * 1024 * 1024;
// Once replies are small again, a parser grown past this is shrunk.
constexpr std::size_t kJsonReplyKeptCapacity = 4 * 1024 * 1024;
// Depth of the keys a row's normalisation renames: the row and one level in.
constexpr int kJsonReplyRowRename = 2;

struct JsonReplyKey
{
    std::string_view bytes; // as sent, kept by the key table
    QString raw;
    QString camel; // equal to raw when nothing is renamed
    bool snake = false;
    std::string_view lastBytes; // the key's previous text value, in document lastDocument
    quint64 lastDocument = 0;
    QString lastText;
};

// What maps of one key sequence are built from: the fields to keep, in key
// order, and a map of those keys with no values yet. Copying that map clones
// its tree as it stands, so a row's nodes are not compared or rebalanced
// again; the values are then moved in, in key order.
struct JsonReplyShape
{
    std::vector<int> order;
    std::map<QString, QVariant> blank;
};

// The shape last used for maps of one key sequence.
struct JsonReplyShapeSlot
{
    bool rename = false;
    std::vector<int> ids;
    const JsonReplyShape *shape = nullptr;
};

constexpr std::size_t kJsonReplyShapeSlots = 16;

struct JsonReplyKeyHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const noexcept { return std::hash<std::string_view>()(bytes); }
};

// What the builder learns from a document and the next one reuses: replies
// come back with the same keys and the same kinds of maps, so a key is
// converted and a shape worked out once per thread, not once per reply.
struct JsonReplyTables
{
    // Past this many keys the tables start again (checked between documents,
    // never while one is built): odd replies cannot grow them for good.
    static constexpr std::size_t kMaxKeys = 4096;

    std::vector<std::vector<int>> expected; // by context + 1: the keys last seen there
    std::vector<int> fieldIds;
    std::vector<QVariant> fieldValues;
    std::unordered_map<std::string, int, JsonReplyKeyHash, std::equal_to<>> keyIds; // owns the keys' bytes
    std::vector<JsonReplyKey> keys;
    std::unordered_map<std::string, JsonReplyShape> shapes;
    std::string shapeKey;
    JsonReplyShapeSlot shapeSlots[kJsonReplyShapeSlots];
    quint64 document = 0; // the document being built, for the keys' last values
    bool busy = false;

    void startDocument()
    {
        if (keys.size() > kMaxKeys) {
            expected.clear();
            keyIds.clear();
            keys.clear();
            shapes.clear();
            for (JsonReplyShapeSlot &slot : shapeSlots)
                slot = JsonReplyShapeSlot();
        }
        ++document;
    }
};

// The calling thread's tables; fresh ones when they are in use already.
class JsonReplyTablesLease
{
public:
    JsonReplyTablesLease()
    {
        thread_local JsonReplyTables kept;
        if (!kept.busy) {
            m_tables = &kept;
        } else {
            m_own = std::make_unique<JsonReplyTables>();
            m_tables = m_own.get();
        }
        m_tables->busy = true;
        m_tables->startDocument();
    }
    ~JsonReplyTablesLease() { m_tables->busy = false; }
    JsonReplyTablesLease(const JsonReplyTablesLease &) = delete;
    JsonReplyTablesLease &operator=(const JsonReplyTablesLease &) = delete;

    JsonReplyTables &tables() { return *m_tables; }

private:
    std::unique_ptr<JsonReplyTables> m_own;
    JsonReplyTables *m_tables = nullptr;
};

// Builds the records from a parsed document. Each distinct key is converted
// to a QString once and shared by every map that has it; the order a map's
// keys are inserted in is worked out once per distinct key sequence, so rows
// of one shape are built without sorting.
class JsonReplyBuilder
{
public:
    explicit JsonReplyBuilder(JsonReplyTables &tables)
        : m_expected(tables.expected)
        , m_fieldIds(tables.fieldIds)
        , m_fieldValues(tables.fieldValues)
        , m_keyIds(tables.keyIds)
        , m_keys(tables.keys)
        , m_shapes(tables.shapes)
        , m_shapeKey(tables.shapeKey)
        , m_slots(tables.shapeSlots)
        , m_document(tables.document)
    {
    }

    // renameDepth: how many levels of maps, from this one down, get camelCase
    // keys; 0 keeps the keys as sent. context: the key the value sits under
    // (-1 for none), where a map's keys are expected as last time.
    QVariant value(sj::element element, int renameDepth, int context)
    {
        switch (element.type()) {
        case sj::element_type::OBJECT: {
            sj::object object;
            if (element.get(object) == simdjson::SUCCESS)
                return map(object, renameDepth, context);
            break;
        }
        case sj::element_type::ARRAY: {
            sj::array array;
            if (element.get(array) == simdjson::SUCCESS)
                return list(array, renameDepth, context);
            break;
        }
        case sj::element_type::STRING: {
            std::string_view text;
            if (element.get(text) == simdjson::SUCCESS)
                return QString::fromUtf8(text.data(), qsizetype(text.size()));
            break;
        }
        case sj::element_type::INT64: {
            int64_t number = 0;
            if (element.get(number) == simdjson::SUCCESS)
                return qlonglong(number);
            break;
        }
        case sj::element_type::UINT64: {
            // Only values past the qint64 range arrive here: kept as written
            // (a record number or code), as the slow path keeps wider ones.
            uint64_t number = 0;
            if (element.get(number) == simdjson::SUCCESS)
                return QString::number(number);
            break;
        }
        case sj::element_type::DOUBLE: {
            double number = 0;
            if (element.get(number) != simdjson::SUCCESS)
                break;
            // QJsonDocument keeps a whole number that fits qint64 as an
            // integer, however it was written (5.00, 1e2, -0.0).
            if (number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
                const qint64 whole = qint64(number);
                if (double(whole) == number)
                    return qlonglong(whole);
            }
            return number;
        }
        case sj::element_type::BOOL: {
            bool flag = false;
            if (element.get(flag) == simdjson::SUCCESS)
                return flag;
            break;
        }
        case sj::element_type::NULL_VALUE:
            break;
        }
        return QVariant::fromValue(nullptr);
    }

    QVariantMap map(sj::object object, int renameDepth, int context)
    {
        // The fields wait on stacks shared by all levels, so a map allocates
        // nothing but its own nodes.
        const std::size_t first = m_fieldIds.size();
        const int childDepth = std::max(renameDepth - 1, 0);
        std::size_t position = 0;
        for (const sj::key_value_pair field : object) {
            // Maps under one key mostly repeat their keys in the same order:
            // checking the expected key saves hashing it.
            const std::vector<int> &expected = expectedKeys(context);
            const int guess = position < expected.size() ? expected[position] : -1;
            const int id = guess >= 0 && m_keys[std::size_t(guess)].bytes == field.key ? guess : keyId(field.key);
            ++position;
            QVariant fieldValue = field.value.type() == sj::element_type::STRING
                                    ? text(field.value, id)
                                    : value(field.value, childDepth, id);
            m_fieldIds.push_back(id);
            m_fieldValues.push_back(std::move(fieldValue));
        }
        const int *ids = m_fieldIds.data() + first;
        QVariant *values = m_fieldValues.data() + first;
        const qsizetype count = qsizetype(m_fieldIds.size() - first);
        expectedKeys(context).assign(ids, ids + count);
        const bool rename = renameDepth > 0;
        const JsonReplyShape &shape = shapeOf(ids, count, rename);
        std::map<QString, QVariant> nodes(shape.blank);
        auto node = nodes.begin();
        for (const int index : shape.order) {
            node->second = std::move(values[index]);
            ++node;
        }
        m_fieldIds.resize(first);
        m_fieldValues.resize(first);
        return QVariantMap(std::move(nodes));
    }

    // Maps in a list are renamed like the list; lists in it are not.
    QVariantList list(sj::array array, int renameDepth, int context)
    {
        QVariantList out;
        out.reserve(qsizetype(array.size()));
        for (const sj::element item : array)
            out.append(value(item, item.type() == sj::element_type::ARRAY ? 0 : renameDepth, context));
        return out;
    }

    // Map elements only, as systemNormalizeMapList keeps them.
    QList<QVariantMap> rows(sj::array array)
    {
        QList<QVariantMap> out;
        out.reserve(qsizetype(array.size()));
        for (const sj::element item : array) {
            sj::object object;
            if (item.type() == sj::element_type::OBJECT && item.get(object) == simdjson::SUCCESS)
                out.append(map(object, kJsonReplyRowRename, -1));
        }
        return out;
    }

private:
    // Rows often repeat a field's text (a currency, a date, a status): the
    // same bytes as the previous value of the key share its QString.
    QVariant text(sj::element element, int keyId)
    {
        std::string_view bytes;
        if (element.get(bytes) != simdjson::SUCCESS)
            return value(element, 0, -1);
        JsonReplyKey &key = m_keys[std::size_t(keyId)];
        if (key.lastDocument == m_document && key.lastBytes == bytes)
            return key.lastText;
        key.lastBytes = bytes;
        key.lastDocument = m_document;
        key.lastText = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        return key.lastText;
    }

    std::vector<int> &expectedKeys(int context)
    {
        const std::size_t at = std::size_t(context + 1);
        if (at >= m_expected.size())
            m_expected.resize(m_keys.size() + 1);
        return m_expected[at];
    }

    int keyId(std::string_view bytes)
    {
        const auto found = m_keyIds.find(bytes);
        if (found != m_keyIds.end())
            return found->second;
        const int id = int(m_keys.size());
        const auto added = m_keyIds.emplace(std::string(bytes), id).first;
        JsonReplyKey key;
        key.bytes = added->first; // map nodes stay put: the view outlives rehashing
        key.raw = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        key.snake = key.raw.contains(u'_');
        key.camel = key.snake ? systemToCamelKey(key.raw) : key.raw;
        m_keys.push_back(std::move(key));
        return id;
    }

    // The fields to insert, in key order, one per key: as QJsonObject keeps
    // the last of repeated keys, and as systemNormalizeMap resolves renamed
    // keys (a key sent in camelCase wins, else the greatest snake_case key).
    const JsonReplyShape &shapeOf(const int *ids, qsizetype count, bool rename)
    {
        // Nested maps alternate (a row, its currency, its lines), so the last
        // shape is kept per first key before the lookup by the whole sequence.
        if (count == 0)
            return m_noFields;
        JsonReplyShapeSlot &slot = m_slots[std::size_t(ids[0] * 2 + (rename ? 1 : 0)) % kJsonReplyShapeSlots];
        if (slot.shape && slot.rename == rename && slot.ids.size() == std::size_t(count)
            && std::equal(slot.ids.cbegin(), slot.ids.cend(), ids))
            return *slot.shape;
        m_shapeKey.assign(1, rename ? 'r' : 'k');
        m_shapeKey.append(reinterpret_cast<const char *>(ids), std::size_t(count) * sizeof(int));
        auto found = m_shapes.find(m_shapeKey);
        if (found == m_shapes.end()) {
            if (m_shapes.size() >= 1024) { // bounded: odd replies cannot grow it
                m_shapes.clear();
                for (std::size_t i = 0; i < kJsonReplyShapeSlots; ++i)
                    m_slots[i].shape = nullptr;
            }
            JsonReplyShape shape;
            shape.order = computeOrder(ids, count, rename);
            for (const int index : shape.order) {
                const JsonReplyKey &key = m_keys[std::size_t(ids[index])];
                shape.blank.emplace_hint(shape.blank.end(), rename ? key.camel : key.raw, QVariant());
            }
            found = m_shapes.emplace(m_shapeKey, std::move(shape)).first;
        }
        slot.rename = rename;
        slot.ids.assign(ids, ids + count);
        slot.shape = &found->second; // element references survive rehashing
        return found->second;
    }

    std::vector<int> computeOrder(const int *ids, qsizetype count, bool rename) const
    {
        const auto target = [&](int index) -> const QString & {
            const JsonReplyKey &key = m_keys[std::size_t(ids[index])];
            return rename ? key.camel : key.raw;
        };
        // Which of two fields with the same target key is kept.
        const auto beats = [&](int a, int b) {
            const JsonReplyKey &ka = m_keys[std::size_t(ids[a])];
            const JsonReplyKey &kb = m_keys[std::size_t(ids[b])];
            const bool keptA = !rename || !ka.snake;
            const bool keptB = !rename || !kb.snake;
            if (keptA != keptB)
                return keptA;
            if (ka.raw != kb.raw)
                return kb.raw < ka.raw;
            return a > b;
        };
        std::vector<int> sorted(static_cast<std::size_t>(count));
        for (qsizetype i = 0; i < count; ++i)
            sorted[std::size_t(i)] = int(i);
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return target(a) < target(b); });
        std::vector<int> order;
        order.reserve(sorted.size());
        for (const int index : sorted) {
            if (!order.empty() && target(order.back()) == target(index)) {
                if (beats(index, order.back()))
                    order.back() = index;
                continue;
            }
            order.push_back(index);
        }
        return order;
    }

    std::vector<std::vector<int>> &m_expected;
    std::vector<int> &m_fieldIds;
    std::vector<QVariant> &m_fieldValues;
    std::unordered_map<std::string, int, JsonReplyKeyHash, std::equal_to<>> &m_keyIds;
    std::vector<JsonReplyKey> &m_keys;
    std::unordered_map<std::string, JsonReplyShape> &m_shapes;
    std::string &m_shapeKey;
    JsonReplyShapeSlot *m_slots;
    const quint64 m_document;
    const JsonReplyShape m_noFields;
};

// A long list's rows are built on up to four threads, each taking runs of
// rows in turn: building is mostly allocating and first writes to memory,
// which wait on memory rather than on the processor. The calling thread
// takes runs too, so a list never waits for a helper that has not started.
constexpr std::size_t kJsonReplyParallelRows = 4096;
constexpr std::size_t kJsonReplyRowsPerRun = 128;

QThreadPool &jsonReplyHelpers()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}

struct JsonReplyRowRuns
{
    std::vector<sj::element> items; // the list's maps, in order
    QList<QVariantMap> out;
    QVariantMap *rows = nullptr;
    std::size_t runs = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};

    void work()
    {
        JsonReplyTablesLease lease;
        JsonReplyBuilder builder(lease.tables());
        for (std::size_t run = next.fetch_add(1); run < runs; run = next.fetch_add(1)) {
            const std::size_t end = std::min(items.size(), (run + 1) * kJsonReplyRowsPerRun);
            for (std::size_t i = run * kJsonReplyRowsPerRun; i < end; ++i) {
                sj::object object;
                if (items[i].get(object) == simdjson::SUCCESS)
                    rows[i] = builder.map(object, kJsonReplyRowRename, -1);
            }
            if (done.fetch_add(1) + 1 == runs)
                done.notify_all();
        }
    }
};

// Map elements only, as systemNormalizeMapList keeps them.
QList<QVariantMap> jsonReplyRows(sj::array array)
{
    if (array.size() < kJsonReplyParallelRows) {
        JsonReplyTablesLease lease;
        JsonReplyBuilder builder(lease.tables());
        return builder.rows(array);
    }
    // Helpers that start after the last run was taken find nothing left to
    // do; the shared state outlives them.
    auto shared = std::make_shared<JsonReplyRowRuns>();
    shared->items.reserve(array.size());
    for (const sj::element item : array) {
        if (item.type() == sj::element_type::OBJECT)
            shared->items.push_back(item);
    }
    shared->out.resize(qsizetype(shared->items.size()));
    shared->rows = shared->out.data();
    shared->runs = (shared->items.size() + kJsonReplyRowsPerRun - 1) / kJsonReplyRowsPerRun;
    QThreadPool &helpers = jsonReplyHelpers();
    const std::size_t wanted = std::min<std::size_t>(std::size_t(helpers.maxThreadCount()), shared->runs - 1);
    for (std::size_t i = 0; i < wanted; ++i) {
        if (!helpers.tryStart([shared] { shared->work(); }))
            break;
    }
    shared->work();
    for (std::size_t done = shared->done.load(); done < shared->runs; done = shared->done.load())
        shared->done.wait(done);
    return std::move(shared->out);
}

bool jsonReplyIsBlank(const QByteArray &body)
{
    for (const char c : body) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            return false;
    }
    return true;
}

// Parses the body and hands its root to use; false when the fast parser
// refuses it (QJsonDocument takes over then).
template<typename Use>
bool jsonReplyParse(const QByteArray &body, Use &&use)
{
    // QJsonDocument refuses a byte order mark; the fast parser may skip it.
    if (body.startsWith("\xEF\xBB\xBF"))
        return false;
    const std::size_t size = std::size_t(body.size());
    thread_local sj::parser reused;
    sj::parser own;
    sj::parser &parser = size <= kJsonReplyReusedCapacity ? reused : own;
    if (parser.capacity() > kJsonReplyKeptCapacity && size <= kJsonReplyKeptCapacity / 4)
        parser = sj::parser(); // also drops its copy of the last large body
    if (parser.capacity() < size || parser.max_depth() != kJsonReplyMaxDepth) {
        if (parser.allocate(size, kJsonReplyMaxDepth) != simdjson::SUCCESS)
            return false;
    }
    // The parser reads up to SIMDJSON_PADDING bytes past the end: a body with
    // that much spare room is parsed where it lies, others are copied.
    const bool padded = body.capacity() - body.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    sj::element root;
    if (parser.parse(body.constData(), size, !padded).get(root) != simdjson::SUCCESS)
        return false;
    use(root);
    return true;
}

// An integer written past the qint64 range (a record number or code of 30
// digits) becomes text in quotes, so that it keeps the server's digits
// rather than the double QJsonDocument rounds it to. Strings are skipped
// whole; the body is returned as it is when nothing is that wide.
QByteArray jsonQuoteWideIntegers(const QByteArray &body)
{
    QByteArray out;
    qsizetype copied = 0;
    const qsizetype size = body.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = body.at(i);
        if (c == '"') {
            for (++i; i < size && body.at(i) != '"'; ++i) {
                if (body.at(i) == '\\')
                    ++i;
            }
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool whole = true;
        for (; i < size; ++i) {
            const char d = body.at(i);
            if (d >= '0' && d <= '9')
                continue;
            if (d == '-' && i == start)
                continue;
            if (d == '.' || d == 'e' || d == 'E' || d == '+' || d == '-') {
                whole = false;
                continue;
            }
            break;
        }
        const QByteArray token = body.mid(start, i - start);
        bool fits = false;
        token.toLongLong(&fits);
        if (!whole || fits || token == "-")
            continue;
        out.append(body.constData() + copied, start - copied);
        out.append('"').append(token).append('"');
        copied = i;
    }
    if (copied == 0)
        return body;
    out.append(body.constData() + copied, size - copied);
    return out;
}

} // namespace

QVariant jsonDecodeReplyWithQt(const QByteArray &body, bool *malformed)
{
    if (malformed)
        *malformed = false;
    if (jsonReplyIsBlank(body))
        return {};
    // Wrapped in a list so that a bare number, text or null parses too.
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + jsonQuoteWideIntegers(body) + "]", &err);
    if (err.error != QJsonParseError::NoError || doc.array().size() != 1) {
        if (malformed)
            *malformed = true;
        return QString::fromUtf8(body);
    }
    const QVariant v = doc.array().first().toVariant();
    if (v.isNull())
        return {};
    return v;
}

QVariant jsonDecodeReply(const QByteArray &body, bool *malformed)
{
    if (malformed)
        *malformed = false;
    if (jsonReplyIsBlank(body))
        return {};
    QVariant out;
    const bool parsed = jsonReplyParse(body, [&out](sj::element root) {
        JsonReplyTablesLease lease;
        JsonReplyBuilder builder(lease.tables());
        out = builder.value(root, 0, -1);
    });
    if (!parsed)
        return jsonDecodeReplyWithQt(body, malformed);
    if (out.isNull())
        return {};
    return out;
}

QList<QVariantMap> jsonDecodeRows(const QByteArray &body, bool *malformed, bool *absent)
{
    if (malformed)
        *malformed = false;
    if (absent)
        *absent = false;
    if (jsonReplyIsBlank(body)) {
        if (absent)
            *absent = true;
        return {};
    }
    QList<QVariantMap> out;
    bool isNull = false;
    const bool parsed = jsonReplyParse(body, [&out, &isNull](sj::element root) {
        isNull = root.type() == sj::element_type::NULL_VALUE;
        sj::array rootList;
        if (root.get(rootList) == simdjson::SUCCESS) {
            out = jsonReplyRows(rootList);
            return;
        }
        sj::object rootMap;
        if (root.get(rootMap) != simdjson::SUCCESS)
            return;
        // The first wrapper holding a list, as systemNormalizeMapList picks it;
        // of a repeated key the last counts, as in QJsonObject.
        constexpr std::size_t wrapperCount = std::size(kSystemRowWrappers);
        sj::element found[wrapperCount];
        bool present[wrapperCount] = {};
        for (const sj::key_value_pair field : rootMap) {
            const auto at = std::find_if(std::begin(kSystemRowWrappers), std::end(kSystemRowWrappers),
                                         [&field](const char *key) { return field.key == key; });
            if (at == std::end(kSystemRowWrappers))
                continue;
            const std::size_t index = std::size_t(at - std::begin(kSystemRowWrappers));
            found[index] = field.value;
            present[index] = true;
        }
        for (std::size_t i = 0; i < wrapperCount; ++i) {
            sj::array rows;
            if (present[i] && found[i].get(rows) == simdjson::SUCCESS) {
                out = jsonReplyRows(rows);
                return;
            }
        }
    });
    if (parsed) {
        if (absent)
            *absent = isNull;
        return out;
    }
    bool bad = false;
    QVariant value = jsonDecodeReplyWithQt(body, &bad);
    if (malformed)
        *malformed = bad;
    if (absent)
        *absent = !bad && !value.isValid();
    if (bad)
        return {};
    return systemNormalizeMapList(std::move(value));
}

void jsonReleaseFreedHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
