/*
 * Builds address books and prose in legacy code pages, as the bytes of CSV, vCard and text files,
 * and sets the locale variables for a scope. Text stays Unicode until one helper turns it into a
 * page's bytes, and that helper ends the program on a letter the page lacks. Fixed books take
 * their rows from a table of names per language; random ones draw from word lists with a seed, so
 * the same arguments give the same book. The row count also decides the form: a single row has no
 * header, and its CSV has no quotes unless a field holds a line break.
 */
#include "tests/support/LegacyAddressBooks.h"

#include <QMutex>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <deque>

namespace legacy {
namespace {

// Four lists read side by side by rowsOf(), which takes its modulus from `first`: the other three
// must be at least as long, and none may be empty once a row is asked for.
struct Names {
    QStringList first, last, companies, cities;
};

// Row i takes the i-th name (given and family names agree), and companies and cities in other turns,
// so that a long file is not ten rows repeated.
QList<Row> rowsOf(const Names& n, int count) {
    QList<Row> rows;
    for (int i = 0; i < count; ++i) {
        // The length of one turn. With ten names, i / k counts the full turns done: 0 for rows 0
        // to 9, 1 for rows 10 to 19.
        const qsizetype k = n.first.size();
        // Companies shift one place per turn; cities step by 7, which shares no factor with 10 and
        // so meets each city once a turn. Row 3 takes name 3, company 3 and city 21 % 10 = 1. Row
        // 13 takes name 3 again, but company (13 + 1) % 10 = 4 and city (91 + 1) % 10 = 2. With
        // lists of ten, the combination first comes back at row 100.
        rows.append(
            {n.first[i % k], n.last[i % k], n.companies[(i + i / k) % k], n.cities[(i * 7 + i / k) % k], {}});
    }
    return rows;
}

// Encodes the whole text and looks for an error. A fresh encoder for each call keeps an error in
// one text out of the next answer. Empty text gives false, since no bytes come out.
bool encodable(const char* codePage, const QString& text) {
    QStringEncoder encoder(codePage);
    const QByteArray bytes = encoder.encode(text); // it encodes only when its result is taken
    return !bytes.isEmpty() && !encoder.hasError();
}

// csv(), vcards() and encodedProse() all get their bytes here. Windows-1258 text is rewritten
// first, because that page lacks many ready-made Vietnamese letters and writes their tone as a
// separate mark.
QByteArray encoded(const char* codePage, const QString& text) {
    QStringEncoder encoder(codePage);
    const QByteArray bytes =
        encoder.encode(qstrcmp(codePage, "windows-1258") == 0 ? windows1258Form(text) : text);
    // An encoder writes a substitute for a letter it cannot hold and goes on, so without this
    // check a slip in the tables would give files with wrong letters.
    if (encoder.hasError())
        qFatal("legacy::encoded: a letter that %s does not hold in %s", codePage, qPrintable(text));
    return bytes;
}

// Inner quotes are doubled before the outer pair is added: a"b becomes "a""b". QString(field) is a
// copy, as replace() changes the string it is called on.
QString quoted(const QString& field) {
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

namespace {

// One language of the table. Its text is encoded to `codePage` only when a file is made. `header`
// is a finished line, its titles already joined by commas in the order fields() uses.
struct Kind {
    Language language;
    const char* name;
    const char* locale; // of its users
    const char* codePage;
    const char* header;
    Names names;
};

// Made at the first call and kept until the program ends, so the references that kindOf() gives
// out stay valid.
const QList<Kind>& kinds() {
    // A new entry needs lists of equal length and letters its code page holds (for Vietnamese,
    // after windows1258Form()). Its fields should have no commas or quotes, as a one-row CSV
    // writes them bare, and no semicolons, which separate the parts of a vCard's N and ADR values.
    // The order here is the order of allLanguages().
    static const QList<Kind> all{
        {Language::Western,
         "Western",
         "en_US.UTF-8",
         "windows-1252",
         "First Name,Last Name,Company,Business City",
         {{"Jürgen", "François", "José", "Agnès", "Björn", "Zoë", "Hélène", "Søren", "Inés", "Günter"},
          {"Müller", "Lefèvre", "Núñez", "Peña", "Ångström", "Brown", "Dubois", "Jørgensen", "García",
           "Schäfer"},
          {"Café Central", "Crème brûlée & Señor", "Señor Foods", "Bäckerei Weiß", "Société Générale",
           "Øresund AB", "Müller & Söhne", "Compañía Nacional", "Château Margaux", "Zürich Versicherung"},
          {"München", "Köln", "Düsseldorf", "Besançon", "Orléans", "Málaga", "Córdoba", "Zürich", "Malmö",
           "København"}}},
        {Language::French,
         "French",
         "fr_FR.UTF-8",
         "windows-1252",
         "Prénom,Nom,Société,Ville",
         {{"François", "Hélène", "Jérôme", "Françoise", "Benoît", "Amélie", "Grégoire", "Célestine", "Anaïs",
           "Noël"},
          {"Lefèvre", "Bézier", "Lemaître", "Chrétien", "Mercier", "Dupré", "Gérard", "Rivière", "Bénard",
           "Fournier"},
          {"Société Générale", "Crédit Agricole", "Électricité de France", "Bouygues Télécom",
           "Galeries Lafayette", "Pâtisserie Ladurée", "Crème de la Crème", "Ciments Français",
           "Fromagerie Besançon", "Hôtel du Château"},
          {"Besançon", "Orléans", "Nîmes", "Béziers", "Saint-Étienne", "Angoulême", "Châlons-en-Champagne",
           "Mâcon", "Compiègne", "Fréjus"}}},
        {Language::Polish,
         "Polish",
         "pl_PL.UTF-8",
         "windows-1250",
         "Imię,Nazwisko,Firma,Miasto",
         {{"Małgorzata", "Paweł", "Agnieszka", "Krzysztof", "Katarzyna", "Tomasz", "Barbara", "Łukasz",
           "Joanna", "Grzegorz"},
          {"Wiśniewska", "Kowalski", "Wójcik", "Kamiński", "Lewandowska", "Zieliński", "Szymańska", "Woźniak",
           "Dąbrowska", "Kozłowski"},
          {"Spółka Budowlana", "Bank Śląski", "Orlen", "Żabka", "Poczta Polska",
           "Łódzkie Zakłady Włókiennicze", "PKO Bank Polski", "Mleczarnia Mlekpol", "Fabryka Mebli",
           "Wydawnictwo Znak"},
          {"Łódź", "Kraków", "Warszawa", "Wrocław", "Poznań", "Gdańsk", "Szczecin", "Bydgoszcz", "Lublin",
           "Białystok"}}},
        {Language::Czech,
         "Czech",
         "cs_CZ.UTF-8",
         "windows-1250",
         "Jméno,Příjmení,Firma,Město",
         {{"Antonín", "Jiří", "Petr", "Jana", "Tomáš", "Eva", "Lukáš", "Věra", "Zdeněk", "Marie"},
          {"Dvořák", "Novák", "Svoboda", "Černá", "Procházka", "Kučerová", "Veselý", "Horáková", "Němec",
           "Růžička"},
          {"Škoda Auto", "Česká spořitelna", "Plzeňský Prazdroj", "Třinecké železárny", "Kofola",
           "Budějovický Budvar", "Moravia Steel", "Čedok", "Tatra", "Sklárny Moser"},
          {"Praha", "Brno", "Ostrava", "Plzeň", "Liberec", "Olomouc", "České Budějovice", "Hradec Králové",
           "Ústí nad Labem", "Pardubice"}}},
        {Language::Hungarian,
         "Hungarian",
         "hu_HU.UTF-8",
         "windows-1250",
         "Utónév,Vezetéknév,Cég,Város",
         {{"László", "István", "Zsófia", "Gábor", "Erzsébet", "Péter", "Katalin", "Sándor", "Ildikó",
           "Ferenc"},
          {"Kovács", "Nagy", "Tóth", "Szabó", "Horváth", "Varga", "Kiss", "Molnár", "Németh", "Szőke"},
          {"Rába Járműipari", "Mol Nyrt", "Richter Gedeon", "Magyar Telekom", "Zwack Unicum",
           "Herendi Porcelánmanufaktúra", "Győri Keksz", "Pick Szeged", "Tokaji Borászat", "Szerencsejáték"},
          {"Győr", "Budapest", "Debrecen", "Szeged", "Miskolc", "Pécs", "Nyíregyháza", "Kecskemét",
           "Székesfehérvár", "Szombathely"}}},
        {Language::Turkish,
         "Turkish",
         "tr_TR.UTF-8",
         "windows-1254",
         "Ad,Soyad,Şirket,Şehir",
         {{"Ayşe", "Mehmet", "Mustafa", "Fatma", "Ahmet", "Emine", "Ali", "Hatice", "Hüseyin", "Zeynep"},
          {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım", "Öztürk", "Aydın", "Özdemir"},
          {"Türk Telekom", "Koç Holding", "Arçelik", "Şişecam", "Türk Hava Yolları", "Ülker", "Doğan Holding",
           "Eczacıbaşı", "Sabancı Holding", "Garanti Bankası"},
          {"İstanbul", "Ankara", "İzmir", "Bursa", "Antalya", "Eskişehir", "Gaziantep", "Konya", "Diyarbakır",
           "Şanlıurfa"}}},
        {Language::Russian,
         "Russian",
         "ru_RU.UTF-8",
         "windows-1251",
         "Имя,Фамилия,Организация,Город",
         {{"Наталья", "Иван", "Сергей", "Ольга", "Алексей", "Екатерина", "Дмитрий", "Татьяна", "Михаил",
           "Анна"},
          {"Попова", "Иванов", "Смирнов", "Кузнецова", "Соколов", "Лебедева", "Козлов", "Новикова", "Морозов",
           "Волкова"},
          {"ИП Иванов", "ООО Ромашка", "Газпромбанк", "Северсталь", "ЗАО Вектор", "Торговый дом Восток",
           "Сбербанк", "Ростелеком", "Аэрофлот", "Уралхим"},
          {"Москва", "Санкт-Петербург", "Новосибирск", "Екатеринбург", "Казань", "Нижний Новгород", "Самара",
           "Омск", "Ростов-на-Дону", "Уфа"}}},
        {Language::Ukrainian,
         "Ukrainian",
         "uk_UA.UTF-8",
         "windows-1251",
         "Ім'я,Прізвище,Організація,Місто",
         {{"Олександр", "Олена", "Андрій", "Наталія", "Сергій", "Юлія", "Дмитро", "Ірина", "Тарас", "Оксана"},
          {"Шевченко", "Коваленко", "Бондаренко", "Ткаченко", "Кравченко", "Олійник", "Мельник", "Шевчук",
           "Поліщук", "Бойко"},
          {"Укрзалізниця", "Нафтогаз України", "Київстар", "Рошен", "ПриватБанк", "Оболонь", "Укрпошта",
           "Антонов", "Епіцентр", "Ґалицька Броварня"},
          {"Київ", "Харків", "Одеса", "Дніпро", "Львів", "Запоріжжя", "Вінниця", "Полтава", "Чернігів",
           "Житомир"}}},
        {Language::Bulgarian,
         "Bulgarian",
         "bg_BG.UTF-8",
         "windows-1251",
         "Име,Фамилия,Фирма,Град",
         {{"Георги", "Мария", "Иван", "Елена", "Димитър", "Цветелина", "Николай", "Йорданка", "Стоян",
           "Радка"},
          {"Петров", "Иванова", "Георгиев", "Димитрова", "Николов", "Стоянова", "Христов", "Тодорова",
           "Ангелов", "Костадинова"},
          {"Булгартабак", "Софарма", "Химко", "Нефтохим Бургас", "Първа инвестиционна банка",
           "Българска телекомуникационна компания", "Арсенал", "Загорка", "Девин", "Пирин Текс"},
          {"София", "Пловдив", "Варна", "Бургас", "Русе", "Стара Загора", "Плевен", "Сливен", "Добрич",
           "Шумен"}}},
        {Language::Greek,
         "Greek",
         "el_GR.UTF-8",
         "windows-1253",
         "Όνομα,Επώνυμο,Εταιρεία,Πόλη",
         {{"Γιώργος", "Μαρία", "Νίκος", "Ελένη", "Κώστας", "Άννα", "Δημήτρης", "Σοφία", "Γιάννης",
           "Κατερίνα"},
          {"Παπαδόπουλος", "Παπαδοπούλου", "Οικονόμου", "Γεωργίου", "Νικολάου", "Αθανασίου", "Βασιλείου",
           "Δημητρίου", "Ιωάννου", "Καραγιάννη"},
          {"Τράπεζα Πειραιώς", "Δέλτα Τρόφιμα", "Αλουμίνιο Ελλάδος", "Ελληνικά Πετρέλαια", "Μυτιληναίος",
           "Άβαξ", "Κωτσόβολος", "Πλαίσιο", "Ελληνικά Ταχυδρομεία", "Αθηναϊκή Ζυθοποιία"},
          {"Αθήνα", "Θεσσαλονίκη", "Πάτρα", "Ηράκλειο", "Λάρισα", "Βόλος", "Ιωάννινα", "Χανιά", "Ρόδος",
           "Καλαμάτα"}}},
        {Language::Hebrew,
         "Hebrew",
         "he_IL.UTF-8",
         "windows-1255",
         "שם פרטי,שם משפחה,חברה,עיר",
         {{"דוד", "שרה", "משה", "רחל", "יוסף", "מרים", "אברהם", "לאה", "יעקב", "אסתר"},
          {"כהן", "לוי", "מזרחי", "פרץ", "ביטון", "דהן", "אגמון", "פרידמן", "אזולאי", "מלכה"},
          {"בנק לאומי", "טבע", "אלביט מערכות", "שטראוס", "אל על", "בזק", "תנובה", "כיל", "אוסם", "עלית"},
          {"ירושלים", "תל אביב", "חיפה", "באר שבע", "אשדוד", "נתניה", "ראשון לציון", "פתח תקווה", "חולון",
           "אילת"}}},
        {Language::Lithuanian,
         "Lithuanian",
         "lt_LT.UTF-8",
         "windows-1257",
         "Vardas,Pavardė,Įmonė,Miestas",
         {{"Rūta", "Jonas", "Ona", "Petras", "Marytė", "Antanas", "Janina", "Juozas", "Aldona", "Vytautas"},
          {"Žukauskaitė", "Kazlauskas", "Jankauskienė", "Petrauskas", "Stankevičienė", "Vasiliauskas",
           "Butkus", "Paulauskienė", "Urbonas", "Kavaliauskaitė"},
          {"Švyturys", "Lietuvos Geležinkeliai", "Žalgirio Bankas", "Achemos Grupė", "Maxima", "Ignitis",
           "Rokiškio Sūris", "Teo LT", "Vilniaus Duona", "Utenos Trikotažas"},
          {"Šiauliai", "Vilnius", "Kaunas", "Klaipėda", "Panevėžys", "Alytus", "Marijampolė", "Mažeikiai",
           "Jonava", "Utena"}}},
        {Language::Latvian,
         "Latvian",
         "lv_LV.UTF-8",
         "windows-1257",
         "Vārds,Uzvārds,Uzņēmums,Pilsēta",
         {{"Jānis", "Anna", "Andris", "Līga", "Pēteris", "Inese", "Mārtiņš", "Ilze", "Kārlis", "Dace"},
          {"Bērziņš", "Kalniņa", "Ozols", "Liepiņa", "Krūmiņš", "Vītola", "Zariņš", "Kļaviņa", "Pētersons",
           "Siliņa"},
          {"Latvijas Gāze", "Laima", "Rīgas Piena Kombināts", "Latvenergo", "Aldaris", "Grindeks",
           "Valmieras Stikla Šķiedra", "Air Baltic", "Latvijas Finieris", "Olainfarm"},
          {"Rīga", "Daugavpils", "Liepāja", "Jelgava", "Jūrmala", "Ventspils", "Rēzekne", "Valmiera",
           "Jēkabpils", "Ogre"}}},
        {Language::Vietnamese,
         "Vietnamese",
         "vi_VN.UTF-8",
         "windows-1258",
         "Tên,Họ,Công ty,Thành phố",
         {{"Dũng", "Anh", "Bình", "Cường", "Hương", "Lan", "Minh", "Phương", "Thảo", "Tuấn"},
          {"Nguyễn", "Trần", "Lê", "Phạm", "Hoàng", "Huỳnh", "Phan", "Vũ", "Võ", "Đặng"},
          {"Tập đoàn Viettel", "Công ty Vinamilk", "Ngân hàng Vietcombank", "Công ty Cổ phần FPT",
           "Tổng công ty Điện lực", "Hãng hàng không Quốc gia", "Công ty Masan", "Tập đoàn Hòa Phát",
           "Công ty Bia Sài Gòn", "Tập đoàn Vingroup"},
          {"Hà Nội", "Thành phố Hồ Chí Minh", "Đà Nẵng", "Hải Phòng", "Cần Thơ", "Huế", "Nha Trang",
           "Vũng Tàu", "Biên Hòa", "Quy Nhơn"}}},
        {Language::ChineseSimplified,
         "Chinese (simplified)",
         "zh_CN.UTF-8",
         "GBK",
         "名,姓,公司,城市",
         {{"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋"},
          {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"},
          {"中国银行", "华为技术有限公司", "阿里巴巴集团", "腾讯科技", "中国移动", "联想集团", "海尔集团",
           "百度在线", "小米科技", "京东商城"},
          {"北京", "上海", "广州", "深圳", "天津", "重庆", "成都", "武汉", "南京", "杭州"}}},
        {Language::ChineseTraditional,
         "Chinese (traditional)",
         "zh_TW.UTF-8",
         "Big5",
         "名字,姓氏,公司,城市",
         {{"志明", "淑芬", "建宏", "美玲", "俊傑", "雅婷", "家豪", "怡君", "宗翰", "佩珊"},
          {"陳", "林", "黃", "張", "李", "王", "吳", "劉", "蔡", "楊"},
          {"台灣積體電路製造", "鴻海精密工業", "中華電信", "台塑企業", "長榮航空", "統一企業", "國泰金控",
           "宏碁股份有限公司", "華碩電腦", "富邦金控"},
          {"臺北", "新北", "桃園", "臺中", "臺南", "高雄", "基隆", "新竹", "嘉義", "花蓮"}}},
        {Language::Korean,
         "Korean",
         "ko_KR.UTF-8",
         "EUC-KR",
         "이름,성,회사,도시",
         {{"민준", "서연", "지훈", "지우", "현우", "서현", "도윤", "하은", "건우", "수빈"},
          {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임"},
          {"삼성전자", "현대자동차", "엘지전자", "에스케이하이닉스", "포스코", "기아", "롯데쇼핑",
           "한국전력공사", "네이버", "카카오"},
          {"서울", "부산", "인천", "대구", "대전", "광주", "울산", "수원", "창원", "제주"}}},
        {Language::Japanese,
         "Japanese",
         "ja_JP.UTF-8",
         "Shift_JIS",
         "名,姓,会社,市区町村",
         {{"太郎", "花子", "翔太", "陽子", "健一", "美咲", "大輔", "由美", "拓也", "恵子"},
          {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤"},
          {"トヨタ自動車株式会社", "ソニーグループ", "日立製作所", "任天堂", "本田技研工業", "パナソニック",
           "三菱商事", "キヤノン株式会社", "ソフトバンク", "東京電力"},
          {"東京", "大阪", "横浜", "名古屋", "札幌", "福岡", "神戸", "京都", "川崎", "仙台"}}},
    };
    return all;
}

// RussianKoi8 is looked up as Russian, because it shares the names, header and locale. Where the
// two differ, in display name and code page, languageName() and book() test for RussianKoi8
// themselves.
const Kind& kindOf(Language language) {
    const Language own = language == Language::RussianKoi8 ? Language::Russian : language;
    const auto kind =
        std::find_if(kinds().begin(), kinds().end(), [own](const Kind& k) { return k.language == own; });
    // Reached when a Language value has no entry in kinds(); stopping here keeps the end iterator
    // from being dereferenced below.
    if (kind == kinds().end()) qFatal("legacy: a language without names");
    return *kind;
}

} // namespace

// Keeps a UTF-8 copy of a text composed at run time, so that its pointer can be used like that of
// a literal. Each call adds a copy, even of a text seen before.
const char* described(const QString& text) {
    // push_back() on a deque leaves references to its elements valid, and nothing is removed, so
    // later calls do not disturb pointers handed out earlier.
    static std::deque<QByteArray> kept;
    static QMutex guard;
    // Held until the return value is computed, so that two threads cannot grow the deque at once
    // or pick up each other's back().
    const QMutexLocker lock(&guard);
    kept.push_back(text.toUtf8());
    return kept.back().constData();
}

// RussianKoi8 is tested before the lookup, since kindOf() would answer with plain "Russian" and
// the two could not be told apart by name.
const char* languageName(Language language) {
    return language == Language::RussianKoi8 ? "Russian (KOI8-R)" : kindOf(language).name;
}

// RussianKoi8 gets the Russian UTF-8 locale: the locale follows the user's language, not the code
// page of the file.
QByteArray ownLocale(Language language) {
    return kindOf(language).locale;
}

QList<Language> allLanguages() {
    QList<Language> out;
    for (const Kind& k : kinds()) {
        out << k.language;
        // The table has no entry for KOI8-R, so a loop over kinds() alone would leave it out.
        if (k.language == Language::Russian) out << Language::RussianKoi8;
    }
    return out;
}

// book(Language::Greek, 30) is named "Greek, 30 rows" and has the Greek header. With one row there
// is no header, so the file is that line alone; with zero rows the header stands on its own.
AddressBook book(Language language, int rows) {
    const Kind& kind = kindOf(language);
    const QString what = QStringLiteral("%1, %2 %3")
                             .arg(QString::fromUtf8(languageName(language)))
                             .arg(rows)
                             .arg(rows == 1 ? "row" : "rows");
    // `what` ends with this function, so described() keeps its text for the book. The code page is
    // switched to KOI8-R here, while header and rows stay those of the Russian entry.
    return {described(what), language == Language::RussianKoi8 ? "KOI8-R" : kind.codePage,
            rows == 1 ? QString() : QString::fromUtf8(kind.header), rowsOf(kind.names, rows)};
}

// With 1 this is the first entry of each Russian list and no header. With 11 the last row has the
// first name again, now with the second company and city.
AddressBook russian(int rows) {
    return book(Language::Russian, rows);
}

// Thirty rows go three times round the lists: rows 0, 10 and 20 share a person but take companies
// and cities 0, 1 and 2, so no row is there twice.
AddressBook greek30() {
    return book(Language::Greek, 30);
}

AddressBook polish30() {
    return book(Language::Polish, 30);
}

AddressBook western30() {
    return book(Language::Western, 30);
}

// Leaves the header empty and passes `what` on without described(), which suits the literals used
// below.
AddressBook oneRow(const char* what, const char* codePage, Row row) {
    return {what, codePage, {}, {std::move(row)}};
}

// Short rows with few letters beyond ASCII to tell a code page by. The first has just the é, so
// its CSV, Anna,Smith,Café Central, holds a single byte above 0x7F. In the last, the €, dashes and
// curly quotes lie at 0x80, 0x93, 0x94, 0x96 and 0x97, where ISO-8859-1 has control codes; its
// empty city remains as an empty field before the note.
QList<AddressBook> westernOneRows() {
    return {
        oneRow("one row: Café Central", "windows-1252", {"Anna", "Smith", "Café Central", {}, {}}),
        oneRow("one row: Zoë", "windows-1252", {"Zoë", "Brown", "Acme", {}, {}}),
        oneRow("one row: José Núñez, Señor Foods", "windows-1252", {"José", "Núñez", "Señor Foods", {}, {}}),
        oneRow("one row: François Lefèvre", "windows-1252", {"François", "Lefèvre", {}, {}, {}}),
        oneRow("one row: Agnès Peña, Crème brûlée & Señor", "windows-1252",
               {"Agnès", "Peña", "Crème brûlée & Señor", {}, {}}),
        oneRow("one row: Björn Ångström, Øresund", "windows-1252", {"Björn", "Ångström", "Øresund", {}, {}}),
        oneRow("one row: a note with 5€ – “quoted” —", "windows-1252",
               {"Ann", "Lee", "Acme", {}, "Paid 5€ – “quoted” — thanks"}),
    };
}

namespace {

// Empty parts are kept, so the words must be one space apart. Where a list is broken over several
// literals, each but the last ends in a space; without it two words would join into one.
QStringList words(const char* text) {
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

// Takes one draw from the generator and gives an index from 0 to size - 1. The list must not be
// empty.
QString pick(const QStringList& list, QRandomGenerator& random) {
    return list[int(random.bounded(quint32(list.size())))];
}

} // namespace

// Random Russian people for KOI8-R. The company is left empty in each row although the header has
// a column for it.
AddressBook koi8Names(int rows, quint32 seed) {
    static const QStringList men =
        words("Алексей Андрей Борис Вадим Виктор Владимир Геннадий Григорий Денис Евгений Игорь Константин "
              "Леонид Максим Никита Олег Павел Роман Станислав Юрий Ярослав Фёдор Степан Тимофей Аркадий");
    static const QStringList women =
        words("Алла Вера Галина Дарья Елена Жанна Зоя Ирина Ксения Людмила Марина Надежда Оксана Полина "
              "Светлана Юлия Яна Ольга Любовь Нина Таисия Василиса Алёна Зинаида Лидия");
    static const QStringList families =
        words("Смирнов Васильев Петров Соколов Михайлов Фёдоров Морозов Волков Алексеев Лебедев Семёнов "
              "Егоров Павлов Козлов Степанов Николаев Орлов Андреев Макаров Никитин Захаров Зайцев Соловьёв "
              "Борисов Яковлев Григорьев Романов Воробьёв Сергеев Кузьмин Фролов Дмитриев Королёв Гусев "
              "Киселёв Ильин Максимов Поляков Сорокин Виноградов Ковалёв Белов Медведев Антонов Тарасов "
              "Жуков Баранов Филиппов Комаров Щербаков");
    static const QStringList cities =
        words("Москва Тверь Калуга Вологда Пермь Томск Иркутск Хабаровск Владивосток Ярославль Рязань Тула "
              "Курск Брянск Смоленск Псков Мурманск Архангельск Сочи Краснодар Челябинск Оренбург");
    // The seed fixes the whole sequence and each draw moves it on. Adding, dropping or reordering
    // draws, or changing a word list, therefore changes the books that existing seeds give.
    QRandomGenerator random(seed);
    QList<Row> out;
    for (int i = 0; i < rows; ++i) {
        const bool woman = random.bounded(2) == 1;
        // The surnames are listed in the masculine form and end in -ов, -ев, -ёв or -ин, so one
        // added letter makes the feminine: Смирнов becomes Смирнова. A surname with another ending
        // would not fit this rule.
        const QString family = pick(families, random) + (woman ? QStringLiteral("а") : QString());
        // A braced list is evaluated from left to right, so the given name is drawn before the
        // choice of a city. About half the rows get one. Those keep the empty company in the CSV,
        // as in "Вера","Белова","","Тула"; the others end after the surname, because fields()
        // drops trailing empty fields.
        out.append({pick(woman ? women : men, random),
                    family,
                    {},
                    random.bounded(2) == 1 ? pick(cities, random) : QString(),
                    {}});
    }
    return {described(QStringLiteral("Russian (KOI8-R) random names, %1 rows, seed %2").arg(rows).arg(seed)),
            "KOI8-R", rows == 1 ? QString() : QStringLiteral("Имя,Фамилия,Организация,Город"), out};
}

AddressBook gbkNames(int rows, quint32 seed) {
    // An empty separator splits between all UTF-16 units and leaves an empty part at each end,
    // which SkipEmptyParts drops. Each character must therefore be a single unit, or it would be
    // cut in half.
    static const QStringList families = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许"
                                                       "韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任"
                                                       "沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹"
                                                       "薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤")
                                            .split(QString(), Qt::SkipEmptyParts);
    static const QStringList given =
        QStringLiteral(
            "浩磊海娜伟芳秀英敏静丽强军洋勇艳杰娟涛明超霞平刚桂华建国文辉玲红鹏飞宇晨欣怡佳雨婷子轩梓涵俊博然"
            "睿思雪琳慧颖志新丹阳春梅兰凤云龙斌宁晓波亮林峰凯瑞琪萍")
            .split(QString(), Qt::SkipEmptyParts);
    QRandomGenerator random(seed);
    QList<Row> out;
    for (int i = 0; i < rows; ++i) {
        QString name = pick(given, random);
        // About one name in four stays a single character. The others get a second, which may be
        // the same one again, as both draws use the full list.
        if (random.bounded(4) != 0) name += pick(given, random);
        out.append({name, pick(families, random), {}, {}, {}});
    }
    return {described(QStringLiteral("Chinese (GBK) random names, %1 rows, seed %2").arg(rows).arg(seed)),
            "GBK", rows == 1 ? QString() : QStringLiteral("名,姓"), out};
}

// Running text in pages that are easily taken for a Windows one. ISO-8859-2 and Windows-1250 agree
// on many letters but not on ą, ś, ź, š, ť or ž: byte 0xB9 is š in the first and ą in the second.
// A new text must keep to the letters of its page, or encoded() ends the program; ISO-8859-2, for
// one, has no curly quotes or long dashes.
QList<Prose> legacyProse() {
    return {
        {"Polish prose", "ISO-8859-2",
         QStringLiteral(
             "Jak się wysypiać? Dorośli, którzy sypiają krócej niż siedem godzin, częściej chorują. "
             "Badania wskazują, że brak snu sprzyja otyłości, cukrzycy i chorobom serca. Przed snem warto "
             "wyłączyć telefon, przewietrzyć sypialnię i zjeść lekką kolację. Źródło: poradnik zdrowia, "
             "wydanie z października. Zapraszamy także do działu Żywienie i ćwiczenia.\n")},
        {"Polish notice", "ISO-8859-2",
         QStringLiteral(
             "Uprzejmie informujemy, że w środę biuro obsługi klienta będzie nieczynne z powodu prac "
             "remontowych. Sprawy pilne można załatwić w oddziale przy ulicy Świętokrzyskiej. Przepraszamy "
             "za utrudnienia i dziękujemy za wyrozumiałość. Zarząd Spółdzielni Mieszkaniowej w Łodzi.\n")},
        {"Czech prose", "ISO-8859-2",
         QStringLiteral(
             "Příliš žluťoučký kůň úpěl ďábelské ódy. Letošní zima byla na horách bohatá na sníh, a "
             "proto se lyžařská střediska otevřela už v prosinci. Šumava přivítala tisíce návštěvníků, "
             "kteří si užívali běžecké tratě i sjezdovky. Podle meteorologů bude jaro teplejší než "
             "obvykle a řeky se rozvodní dříve.\n")},
        {"Slovak prose", "ISO-8859-2",
         QStringLiteral(
             "Mestské zastupiteľstvo schválilo rozpočet na budúci rok. Najviac peňazí pôjde na opravu "
             "ciest, chodníkov a školských budov. Obyvatelia sa môžu k návrhu vyjadriť do konca mesiaca "
             "na úrade alebo elektronickou poštou. Ďalšie zasadnutie sa uskutoční v štvrtok.\n")},
        {"Greek prose", "ISO-8859-7",
         QStringLiteral(
             "Η Αθήνα είναι η πρωτεύουσα και η μεγαλύτερη πόλη της Ελλάδας. Άνοιξη και φθινόπωρο είναι "
             "οι καλύτερες εποχές για να επισκεφθεί κανείς την Ακρόπολη. Το μουσείο είναι ανοιχτό κάθε "
             "μέρα εκτός από τις επίσημες αργίες. Όλες οι πληροφορίες για τα εισιτήρια βρίσκονται στην "
             "ιστοσελίδα του Υπουργείου Πολιτισμού.\n")},
        {"Greek notice", "ISO-8859-7",
         QStringLiteral(
             "Ανακοίνωση: Λόγω εργασιών συντήρησης, η υπηρεσία ηλεκτρονικής τραπεζικής δεν θα είναι "
             "διαθέσιμη το Σάββατο από τις δέκα το βράδυ έως τις έξι το πρωί. Ζητούμε συγγνώμη για την "
             "ταλαιπωρία. Άμεση εξυπηρέτηση παρέχεται από το τηλεφωνικό κέντρο της τράπεζας.\n")},
        // A kilobyte of Greek whose one letter that ISO-8859-7 and Windows-1253 write apart is the Ά of
        // "Άνεμοι": Windows-1253 reads it as a pilcrow glued to the word.
        {"Greek weather", "ISO-8859-7",
         QStringLiteral(
             "Άνεμοι βόρειοι θα πνέουν στο Αιγαίο με ένταση πέντε έως επτά μποφόρ, ενώ στα νότια "
             "τμήματα της χώρας θα επικρατήσει ηλιοφάνεια με λίγες νεφώσεις. Η θερμοκρασία θα κυμανθεί "
             "από δώδεκα έως είκοσι δύο βαθμούς, λίγο χαμηλότερα στα ορεινά της Μακεδονίας και της "
             "Θράκης. Τις βραδινές ώρες αναμένονται τοπικές βροχές στα δυτικά, κυρίως στα νησιά του "
             "Ιονίου και στην Ήπειρο. Οι αλιείς καλούνται να είναι προσεκτικοί, καθώς το κύμα στα "
             "ανοιχτά θα είναι μεγάλο. Την Κυριακή ο καιρός θα βελτιωθεί σε όλη τη χώρα και οι άνεμοι θα "
             "εξασθενήσουν. Για περισσότερες πληροφορίες οι πολίτες μπορούν να απευθύνονται στην "
             "Εθνική Μετεωρολογική Υπηρεσία ή να διαβάζουν τα δελτία που εκδίδονται κάθε πρωί και κάθε "
             "απόγευμα στην ιστοσελίδα της. Τα πλοία της γραμμής προς τις Κυκλάδες θα αναχωρούν κανονικά, "
             "εκτός αν οι λιμενικές αρχές αποφασίσουν διαφορετικά το πρωί της αναχώρησης.\n")},
        // A kilobyte of Greek with elisions: ISO-8859-7's apostrophe is Windows-1253's Ά, which makes a
        // capital after a small letter of every elided word ("απΆτον").
        {"Greek elisions", "ISO-8859-7",
         QStringLiteral(
             "Ο καιρός σήμερα θα είναι καλός απ’το πρωί ως το βράδυ. Θα πάμε στο χωριό με τα παιδιά και "
             "θα μείνουμε εκεί ως την Κυριακή. Η γιαγιά μάς περιμένει απ’τον Αύγουστο, και μ’αυτό το "
             "ταξίδι θα χαρεί πολύ. Θ’αρχίσουμε νωρίς, γιατί ο δρόμος είναι μακρύς, κι απ’την Αθήνα ως το "
             "χωριό χρειάζονται πέντε ώρες. Στο δρόμο θα σταματήσουμε σ’ένα μικρό καφενείο, όπου ο "
             "ιδιοκτήτης μάς ξέρει απ’τα παλιά. Τ’απόγευμα θα φτάσουμε και θα φάμε όλοι μαζί στην αυλή, "
             "κάτω απ’τη μεγάλη μουριά. Ύστερα θα περπατήσουμε ως τη θάλασσα, που είναι δυο βήματα απ’το "
             "σπίτι. Τα παιδιά θα παίξουν στην άμμο κι εμείς θα κουβεντιάσουμε με τους γείτονες για τα νέα "
             "του τόπου. Άνεμοι δυνατοί δεν αναμένονται, κι έτσι το βράδυ θ’ανάψουμε φωτιά στην παραλία "
             "και θα πούμε ιστορίες ως αργά.\n")},
        {"Russian prose (DOS)", "IBM866",
         QStringLiteral(
             "Программа предназначена для учёта товаров на складе. Перед началом работы скопируйте все "
             "файлы на жёсткий диск и запустите установку. Для печати отчётов нужен принтер, подключённый "
             "к первому параллельному порту. Вопросы и предложения присылайте по адресу, указанному в "
             "конце этого файла.\n")},
        {"Russian letter (DOS)", "IBM866",
         QStringLiteral(
             "Уважаемые коллеги! Напоминаем, что годовой отчёт необходимо сдать до пятнадцатого января. "
             "Бланки можно получить в бухгалтерии у Натальи Сергеевны. Собрание состоится в пятницу в "
             "актовом зале, явка обязательна. С уважением, администрация завода.\n")},
    };
}

// The texts hold plain \n, which becomes CRLF before encoding. A text that already had \r\n would
// come out with the \r doubled.
QByteArray encodedProse(const Prose& prose) {
    return encoded(prose.codePage, QString(prose.text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

// A letter the page holds stays as it is; another becomes a base letter the page has, followed by
// the marks left over. The ễ of Nguyễn turns into ê and a combining tilde, the ũ of Dũng into u
// and a tilde. A letter that has no such parts passes unchanged, and encoded() then stops at it.
QString windows1258Form(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (encodable("windows-1258", QString(c))) {
            out += c;
            continue;
        }
        // Full decomposition puts the plain letter first and its marks behind it. For ễ that is e,
        // circumflex, tilde; for ệ it is e, dot below, circumflex, since canonical order sets a
        // dot below before a mark above.
        const QString parts = QString(c).normalized(QString::NormalizationForm_D);
        QString marks = parts.mid(1), base = parts.left(1);
        // Each mark is tried, as the one that belongs to the base letter need not come first. For
        // ệ, e with the dot below gives ẹ, which the page lacks; e with the circumflex gives ê,
        // which it has, and the dot below remains as the tone. When no pair fits, as with ũ, the
        // plain letter keeps its marks.
        for (qsizetype i = 0; i < marks.size(); ++i) {
            const QString letter = (base + marks[i]).normalized(QString::NormalizationForm_C);
            // A size of 1 shows that the pair did compose. Two units left side by side could be
            // encodable as well, but would be no single base letter.
            if (letter.size() == 1 && encodable("windows-1258", letter)) {
                base = letter;
                marks.remove(i, 1);
                // One mark is enough for the base letter, and remove() has just shifted the marks
                // that `i` counts over.
                break;
            }
        }
        out += base + marks;
    }
    return out;
}

// The first four fields follow the columns of the headers; note and street come after them,
// without a title. Trailing empty fields are dropped down to the first name, while gaps inside
// stay: Ann, Lee, Acme, no city and a note give five fields, and a row with just two names gives
// two.
QStringList fields(const Row& row) {
    QStringList out{row.first, row.last, row.company, row.city, row.note, row.street};
    while (out.size() > 3 && out.last().isEmpty())
        out.removeLast();
    while (out.size() > 1 && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Writes CRLF after each line, the header included, and encodes the whole text at the end. The
// header goes in as it stands, without quotes.
QByteArray csv(const AddressBook& book) {
    // More than one row means quotes round each field. A single row stays bare, so its fields must
    // hold no comma or quote unless a line break brings the quotes in.
    const bool many = book.rows.size() > 1;
    QString text;
    if (!book.header.isEmpty()) text += book.header + QStringLiteral("\r\n");
    for (const Row& r : book.rows) {
        // The qualification is needed: the local variable is already in scope in its own
        // initializer and would hide the function.
        QStringList fields = legacy::fields(r);
        // `fields` is a copy, so the book keeps its \n. A line break inside a field becomes CRLF
        // like those between rows, and needs the quotes so as not to end the row.
        for (QString& f : fields)
            if (many || f.contains(QLatin1Char('\n')))
                f = quoted(QString(f).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return encoded(book.codePage, text);
}

// Works in two passes: plain lines are put together as text and encoded at once, then an address
// with a two-line street is inserted into the bytes, because quoted-printable escapes bytes of the
// code page rather than letters.
QByteArray vcards(const AddressBook& book) {
    QString text;
    for (const Row& r : book.rows) {
        // The two-argument arg() fills both places in one go, so a "%2" inside a surname would not
        // be replaced. N has the surname first, FN the given name.
        text += QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;%2\r\nFN:%2 %1\r\n").arg(r.last, r.first);
        if (!r.company.isEmpty()) text += QStringLiteral("ORG:%1\r\n").arg(r.company);
        if (!r.note.isEmpty()) text += QStringLiteral("TITLE:%1\r\n").arg(r.note);
        // In ADR the street is the third part and the city the fourth, hence the two semicolons in
        // front. A city alone gives ;;;München;;; and a street with a line break is left for the
        // second pass.
        if (!r.street.contains(QLatin1Char('\n')) && (!r.city.isEmpty() || !r.street.isEmpty()))
            text += QStringLiteral("ADR;WORK:;;%1;%2;;;\r\n").arg(r.street, r.city);
        text += QStringLiteral("END:VCARD\r\n");
    }
    QByteArray bytes = encoded(book.codePage, text);
    // A street of two lines: quoted-printable, its bytes in the book's page.
    for (const Row& r : book.rows) {
        if (!r.street.contains(QLatin1Char('\n'))) continue;
        QByteArray value;
        // The full address value is encoded before escaping, with its empty parts; semicolons pass
        // through unescaped and still separate the parts.
        for (const char c : encoded(
                 book.codePage,
                 QStringLiteral(";;%1;%2;;;")
                     .arg(QString(r.street).replace(QLatin1Char('\n'), QStringLiteral("\r\n")), r.city))) {
            // Where char is signed, the byte 0xFC would be a negative number and would not come
            // out as the hex digits FC.
            const auto b = static_cast<unsigned char>(c);
            // In Windows-1252 ü becomes =FC, and the line break becomes =0D=0A; the padding turns
            // a lone D into 0D. The equals sign itself becomes =3D, since it opens an escape.
            value += (b >= 0x80 || b == '=' || b < 0x20)
                         ? "=" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0')
                         : QByteArray(1, c);
        }
        // The card is found by its N line, encoded just as in the first pass so that the bytes
        // match. The first match is taken, so a name with a two-line street should occur once in
        // the book.
        const QByteArray card = "N:" + encoded(book.codePage, r.last + QLatin1Char(';') + r.first) + "\r\n";
        // Searched anew for each row, as every insertion moves the bytes behind it.
        const qsizetype at = bytes.indexOf(card);
        // Starting at `at` finds the end of this same card; from 0 it would be the end of the
        // first one. The address goes in just before it.
        const qsizetype end = bytes.indexOf("END:VCARD", at);
        bytes.insert(end, "ADR;WORK;ENCODING=QUOTED-PRINTABLE:" + value + "\r\n");
    }
    return bytes;
}

// Sets the three variables for the whole process, an empty argument meaning unset. POSIX gives
// LC_ALL precedence over LC_CTYPE, and that over LANG, so all three are set or cleared together
// and none inherited from the outside can interfere. It calls no setlocale(), so only code that
// reads the environment afterwards sees the change.
LocaleScope::LocaleScope(const QByteArray& lang, const QByteArray& lcCtype, const QByteArray& lcAll) {
    // Pairs each name with a pointer to its argument, which lasts through the constructor. The
    // names are literals, so m_saved can go on pointing to them.
    const std::pair<const char*, const QByteArray*> wanted[] = {
        {"LANG", &lang}, {"LC_CTYPE", &lcCtype}, {"LC_ALL", &lcAll}};
    for (const auto& [name, value] : wanted) {
        // Saved before the change below overwrites it. The separate flag is needed because
        // qgetenv() gives an empty value both for an unset variable and for one set to nothing.
        m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        if (value->isEmpty())
            qunsetenv(name);
        else
            qputenv(name, *value);
    }
}

// Restores what this object found, so nested scopes have to end in reverse order, as local
// variables do.
LocaleScope::~LocaleScope() {
    for (const Saved& s : m_saved) {
        // A variable that was unset is removed again rather than set to an empty value, which a
        // program may treat differently.
        if (s.set)
            qputenv(s.name, s.value);
        else
            qunsetenv(s.name);
    }
}

} // namespace legacy
