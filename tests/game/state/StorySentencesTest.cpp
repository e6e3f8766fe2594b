// Checks the built-in life story against the figures its text keeps: lengths and their spread,
// byte counts, the character repertoire and its marks, the equal pairs, the fixed lines and the
// episode seams. A line that is reworded must keep every one of these.
#include "game/state/StorySentences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Utf8.h"

namespace {

// The 348 entries make 34 full episodes and a last one of eight, entries 340 to 347.
constexpr int kEpisodeLength = 10;

// Strict UTF-8 decoding: no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<std::u32string> decodeUtf8(std::string_view text)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the ASCII test
        // below without this cast.
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The high bits of the lead byte give the number of continuation bytes, and the mask keeps
        // its payload. For 年, bytes E5 B9 B4, extra is 2 and cp starts at 5; the loop below then
        // makes it 0x179 and finally 0x5E74.
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            // Reached by a continuation byte (0x80 to 0xBF) standing where a character should
            // begin, and by 0xF8 to 0xFF.
            return std::nullopt;
        }
        // The index i + extra is that of the last byte needed. A three-byte lead at index 10 of a
        // 12-byte text needs index 12 and is rejected before the loop can read past the end.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size()) {
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Indexed by extra: the smallest code point that needs that many continuation bytes. C0 80
        // decodes to 0, which is below 0x80, and is refused. Leads F5 to F7 pass the mask above
        // but give at least 0x140000, so the upper limit stops them.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// An entry that does not decode becomes an empty string. Loops over its characters then check
// nothing, and callers that use front() or back() rely on the entry being valid and non-empty,
// which EveryEntryIsOneLineOfValidUtf8 asserts.
std::u32string codePoints(int index)
{
    return decodeUtf8(kStorySentences[static_cast<std::size_t>(index)]).value_or(std::u32string{});
}

using testsupport::utf8;

// Other is the catch-all for characters the story must not contain; the repertoire test fails on
// the first entry that yields it.
enum class CharClass { Kanji, Hiragana, Katakana, ProlongedMark, IterationMark, Comma, MiddleDot, Digit, Letter, Other };

constexpr char32_t kProlongedMark = U'\u30FC';
constexpr char32_t kIterationMark = U'\u3005';
constexpr char32_t kComma = U'\u3001';
constexpr char32_t kMiddleDot = U'\u30FB';
// This character lies inside the katakana range, so classify() reports Katakana for it and tests
// that care about it compare the code point itself.
constexpr char32_t kSmallKe = U'\u30F6';
// The one kanji allowed although it is absent from kJisLevel1Kanji. inJisX0208() and the kanji
// test both make this exception, and the latter ties it to entry 292.
constexpr char32_t kSecondLevelKanji = U'\u8A03';

// The ranges do not overlap: the middle dot U+30FB and the prolonged mark U+30FC follow directly
// after the katakana range, so the order of the tests has no effect. Latin letters other than O
// and K, and full-width digits, end up as Other.
CharClass classify(char32_t cp)
{
    if (cp >= 0x4E00 && cp <= 0x9FFF) return CharClass::Kanji;
    if (cp >= 0x3041 && cp <= 0x3096) return CharClass::Hiragana;
    if (cp >= 0x30A1 && cp <= 0x30FA) return CharClass::Katakana;
    if (cp == kProlongedMark) return CharClass::ProlongedMark;
    if (cp == kIterationMark) return CharClass::IterationMark;
    if (cp == kComma) return CharClass::Comma;
    if (cp == kMiddleDot) return CharClass::MiddleDot;
    if (cp >= U'0' && cp <= U'9') return CharClass::Digit;
    if (cp == U'O' || cp == U'K') return CharClass::Letter;
    return CharClass::Other;
}

// Entries holding at least one character for which pred holds, in ascending order.
template <typename Pred>
std::vector<int> entriesWith(Pred pred)
{
    std::vector<int> found;
    for (int i = 0; i < kStorySentenceCount; ++i) {
        const std::u32string text = codePoints(i);
        // An entry is listed once however many matching characters it has; tests that need the
        // number of occurrences count them separately.
        if (std::any_of(text.begin(), text.end(), pred)) {
            found.push_back(i);
        }
    }
    return found;
}

std::vector<int> entriesWithChar(char32_t wanted)
{
    return entriesWith([wanted](char32_t cp) { return cp == wanted; });
}

// The first level of JIS X 0208 (rows 16 to 47) in row order: the kanji the label's font is
// sure to carry. Hiragana, katakana and the four marks of the table lie in JIS X 0208's
// non-kanji rows.
constexpr std::string_view kJisLevel1Kanji =
    "亜唖娃阿哀愛挨姶逢葵茜穐悪握渥旭葦芦鯵梓圧斡扱宛姐虻飴絢綾鮎或粟袷安庵按暗案闇鞍杏以伊位依偉囲"
    "夷委威尉惟意慰易椅為畏異移維緯胃萎衣謂違遺医井亥域育郁磯一壱溢逸稲茨芋鰯允印咽員因姻引飲淫胤蔭"
    "院陰隠韻吋右宇烏羽迂雨卯鵜窺丑碓臼渦嘘唄欝蔚鰻姥厩浦瓜閏噂云運雲荏餌叡営嬰影映曳栄永泳洩瑛盈穎"
    "頴英衛詠鋭液疫益駅悦謁越閲榎厭円園堰奄宴延怨掩援沿演炎焔煙燕猿縁艶苑薗遠鉛鴛塩於汚甥凹央奥往応"
    "押旺横欧殴王翁襖鴬鴎黄岡沖荻億屋憶臆桶牡乙俺卸恩温穏音下化仮何伽価佳加可嘉夏嫁家寡科暇果架歌河"
    "火珂禍禾稼箇花苛茄荷華菓蝦課嘩貨迦過霞蚊俄峨我牙画臥芽蛾賀雅餓駕介会解回塊壊廻快怪悔恢懐戒拐改"
    "魁晦械海灰界皆絵芥蟹開階貝凱劾外咳害崖慨概涯碍蓋街該鎧骸浬馨蛙垣柿蛎鈎劃嚇各廓拡撹格核殻獲確穫"
    "覚角赫較郭閣隔革学岳楽額顎掛笠樫橿梶鰍潟割喝恰括活渇滑葛褐轄且鰹叶椛樺鞄株兜竃蒲釜鎌噛鴨栢茅萱"
    "粥刈苅瓦乾侃冠寒刊勘勧巻喚堪姦完官寛干幹患感慣憾換敢柑桓棺款歓汗漢澗潅環甘監看竿管簡緩缶翰肝艦"
    "莞観諌貫還鑑間閑関陥韓館舘丸含岸巌玩癌眼岩翫贋雁頑顔願企伎危喜器基奇嬉寄岐希幾忌揮机旗既期棋棄"
    "機帰毅気汽畿祈季稀紀徽規記貴起軌輝飢騎鬼亀偽儀妓宜戯技擬欺犠疑祇義蟻誼議掬菊鞠吉吃喫桔橘詰砧杵"
    "黍却客脚虐逆丘久仇休及吸宮弓急救朽求汲泣灸球究窮笈級糾給旧牛去居巨拒拠挙渠虚許距鋸漁禦魚亨享京"
    "供侠僑兇競共凶協匡卿叫喬境峡強彊怯恐恭挟教橋況狂狭矯胸脅興蕎郷鏡響饗驚仰凝尭暁業局曲極玉桐粁僅"
    "勤均巾錦斤欣欽琴禁禽筋緊芹菌衿襟謹近金吟銀九倶句区狗玖矩苦躯駆駈駒具愚虞喰空偶寓遇隅串櫛釧屑屈"
    "掘窟沓靴轡窪熊隈粂栗繰桑鍬勲君薫訓群軍郡卦袈祁係傾刑兄啓圭珪型契形径恵慶慧憩掲携敬景桂渓畦稽系"
    "経継繋罫茎荊蛍計詣警軽頚鶏芸迎鯨劇戟撃激隙桁傑欠決潔穴結血訣月件倹倦健兼券剣喧圏堅嫌建憲懸拳捲"
    "検権牽犬献研硯絹県肩見謙賢軒遣鍵険顕験鹸元原厳幻弦減源玄現絃舷言諺限乎個古呼固姑孤己庫弧戸故枯"
    "湖狐糊袴股胡菰虎誇跨鈷雇顧鼓五互伍午呉吾娯後御悟梧檎瑚碁語誤護醐乞鯉交佼侯候倖光公功効勾厚口向"
    "后喉坑垢好孔孝宏工巧巷幸広庚康弘恒慌抗拘控攻昂晃更杭校梗構江洪浩港溝甲皇硬稿糠紅紘絞綱耕考肯肱"
    "腔膏航荒行衡講貢購郊酵鉱砿鋼閤降項香高鴻剛劫号合壕拷濠豪轟麹克刻告国穀酷鵠黒獄漉腰甑忽惚骨狛込"
    "此頃今困坤墾婚恨懇昏昆根梱混痕紺艮魂些佐叉唆嵯左差査沙瑳砂詐鎖裟坐座挫債催再最哉塞妻宰彩才採栽"
    "歳済災采犀砕砦祭斎細菜裁載際剤在材罪財冴坂阪堺榊肴咲崎埼碕鷺作削咋搾昨朔柵窄策索錯桜鮭笹匙冊刷"
    "察拶撮擦札殺薩雑皐鯖捌錆鮫皿晒三傘参山惨撒散桟燦珊産算纂蚕讃賛酸餐斬暫残仕仔伺使刺司史嗣四士始"
    "姉姿子屍市師志思指支孜斯施旨枝止死氏獅祉私糸紙紫肢脂至視詞詩試誌諮資賜雌飼歯事似侍児字寺慈持時"
    "次滋治爾璽痔磁示而耳自蒔辞汐鹿式識鴫竺軸宍雫七叱執失嫉室悉湿漆疾質実蔀篠偲柴芝屡蕊縞舎写射捨赦"
    "斜煮社紗者謝車遮蛇邪借勺尺杓灼爵酌釈錫若寂弱惹主取守手朱殊狩珠種腫趣酒首儒受呪寿授樹綬需囚収周"
    "宗就州修愁拾洲秀秋終繍習臭舟蒐衆襲讐蹴輯週酋酬集醜什住充十従戎柔汁渋獣縦重銃叔夙宿淑祝縮粛塾熟"
    "出術述俊峻春瞬竣舜駿准循旬楯殉淳準潤盾純巡遵醇順処初所暑曙渚庶緒署書薯藷諸助叙女序徐恕鋤除傷償"
    "勝匠升召哨商唱嘗奨妾娼宵将小少尚庄床廠彰承抄招掌捷昇昌昭晶松梢樟樵沼消渉湘焼焦照症省硝礁祥称章"
    "笑粧紹肖菖蒋蕉衝裳訟証詔詳象賞醤鉦鍾鐘障鞘上丈丞乗冗剰城場壌嬢常情擾条杖浄状畳穣蒸譲醸錠嘱埴飾"
    "拭植殖燭織職色触食蝕辱尻伸信侵唇娠寝審心慎振新晋森榛浸深申疹真神秦紳臣芯薪親診身辛進針震人仁刃"
    "塵壬尋甚尽腎訊迅陣靭笥諏須酢図厨逗吹垂帥推水炊睡粋翠衰遂酔錐錘随瑞髄崇嵩数枢趨雛据杉椙菅頗雀裾"
    "澄摺寸世瀬畝是凄制勢姓征性成政整星晴棲栖正清牲生盛精聖声製西誠誓請逝醒青静斉税脆隻席惜戚斥昔析"
    "石積籍績脊責赤跡蹟碩切拙接摂折設窃節説雪絶舌蝉仙先千占宣専尖川戦扇撰栓栴泉浅洗染潜煎煽旋穿箭線"
    "繊羨腺舛船薦詮賎践選遷銭銑閃鮮前善漸然全禅繕膳糎噌塑岨措曾曽楚狙疏疎礎祖租粗素組蘇訴阻遡鼠僧創"
    "双叢倉喪壮奏爽宋層匝惣想捜掃挿掻操早曹巣槍槽漕燥争痩相窓糟総綜聡草荘葬蒼藻装走送遭鎗霜騒像増憎"
    "臓蔵贈造促側則即息捉束測足速俗属賊族続卒袖其揃存孫尊損村遜他多太汰詑唾堕妥惰打柁舵楕陀駄騨体堆"
    "対耐岱帯待怠態戴替泰滞胎腿苔袋貸退逮隊黛鯛代台大第醍題鷹滝瀧卓啄宅托択拓沢濯琢託鐸濁諾茸凧蛸只"
    "叩但達辰奪脱巽竪辿棚谷狸鱈樽誰丹単嘆坦担探旦歎淡湛炭短端箪綻耽胆蛋誕鍛団壇弾断暖檀段男談値知地"
    "弛恥智池痴稚置致蜘遅馳築畜竹筑蓄逐秩窒茶嫡着中仲宙忠抽昼柱注虫衷註酎鋳駐樗瀦猪苧著貯丁兆凋喋寵"
    "帖帳庁弔張彫徴懲挑暢朝潮牒町眺聴脹腸蝶調諜超跳銚長頂鳥勅捗直朕沈珍賃鎮陳津墜椎槌追鎚痛通塚栂掴"
    "槻佃漬柘辻蔦綴鍔椿潰坪壷嬬紬爪吊釣鶴亭低停偵剃貞呈堤定帝底庭廷弟悌抵挺提梯汀碇禎程締艇訂諦蹄逓"
    "邸鄭釘鼎泥摘擢敵滴的笛適鏑溺哲徹撤轍迭鉄典填天展店添纏甜貼転顛点伝殿澱田電兎吐堵塗妬屠徒斗杜渡"
    "登菟賭途都鍍砥砺努度土奴怒倒党冬凍刀唐塔塘套宕島嶋悼投搭東桃梼棟盗淘湯涛灯燈当痘祷等答筒糖統到"
    "董蕩藤討謄豆踏逃透鐙陶頭騰闘働動同堂導憧撞洞瞳童胴萄道銅峠鴇匿得徳涜特督禿篤毒独読栃橡凸突椴届"
    "鳶苫寅酉瀞噸屯惇敦沌豚遁頓呑曇鈍奈那内乍凪薙謎灘捺鍋楢馴縄畷南楠軟難汝二尼弐迩匂賑肉虹廿日乳入"
    "如尿韮任妊忍認濡禰祢寧葱猫熱年念捻撚燃粘乃廼之埜嚢悩濃納能脳膿農覗蚤巴把播覇杷波派琶破婆罵芭馬"
    "俳廃拝排敗杯盃牌背肺輩配倍培媒梅楳煤狽買売賠陪這蝿秤矧萩伯剥博拍柏泊白箔粕舶薄迫曝漠爆縛莫駁麦"
    "函箱硲箸肇筈櫨幡肌畑畠八鉢溌発醗髪伐罰抜筏閥鳩噺塙蛤隼伴判半反叛帆搬斑板氾汎版犯班畔繁般藩販範"
    "釆煩頒飯挽晩番盤磐蕃蛮匪卑否妃庇彼悲扉批披斐比泌疲皮碑秘緋罷肥被誹費避非飛樋簸備尾微枇毘琵眉美"
    "鼻柊稗匹疋髭彦膝菱肘弼必畢筆逼桧姫媛紐百謬俵彪標氷漂瓢票表評豹廟描病秒苗錨鋲蒜蛭鰭品彬斌浜瀕貧"
    "賓頻敏瓶不付埠夫婦富冨布府怖扶敷斧普浮父符腐膚芙譜負賦赴阜附侮撫武舞葡蕪部封楓風葺蕗伏副復幅服"
    "福腹複覆淵弗払沸仏物鮒分吻噴墳憤扮焚奮粉糞紛雰文聞丙併兵塀幣平弊柄並蔽閉陛米頁僻壁癖碧別瞥蔑箆"
    "偏変片篇編辺返遍便勉娩弁鞭保舗鋪圃捕歩甫補輔穂募墓慕戊暮母簿菩倣俸包呆報奉宝峰峯崩庖抱捧放方朋"
    "法泡烹砲縫胞芳萌蓬蜂褒訪豊邦鋒飽鳳鵬乏亡傍剖坊妨帽忘忙房暴望某棒冒紡肪膨謀貌貿鉾防吠頬北僕卜墨"
    "撲朴牧睦穆釦勃没殆堀幌奔本翻凡盆摩磨魔麻埋妹昧枚毎哩槙幕膜枕鮪柾鱒桝亦俣又抹末沫迄侭繭麿万慢満"
    "漫蔓味未魅巳箕岬密蜜湊蓑稔脈妙粍民眠務夢無牟矛霧鵡椋婿娘冥名命明盟迷銘鳴姪牝滅免棉綿緬面麺摸模"
    "茂妄孟毛猛盲網耗蒙儲木黙目杢勿餅尤戻籾貰問悶紋門匁也冶夜爺耶野弥矢厄役約薬訳躍靖柳薮鑓愉愈油癒"
    "諭輸唯佑優勇友宥幽悠憂揖有柚湧涌猶猷由祐裕誘遊邑郵雄融夕予余与誉輿預傭幼妖容庸揚揺擁曜楊様洋溶"
    "熔用窯羊耀葉蓉要謡踊遥陽養慾抑欲沃浴翌翼淀羅螺裸来莱頼雷洛絡落酪乱卵嵐欄濫藍蘭覧利吏履李梨理璃"
    "痢裏裡里離陸律率立葎掠略劉流溜琉留硫粒隆竜龍侶慮旅虜了亮僚両凌寮料梁涼猟療瞭稜糧良諒遼量陵領力"
    "緑倫厘林淋燐琳臨輪隣鱗麟瑠塁涙累類令伶例冷励嶺怜玲礼苓鈴隷零霊麗齢暦歴列劣烈裂廉恋憐漣煉簾練聯"
    "蓮連錬呂魯櫓炉賂路露労婁廊弄朗楼榔浪漏牢狼篭老聾蝋郎六麓禄肋録論倭和話歪賄脇惑枠鷲亙亘鰐詫藁蕨"
    "椀湾碗腕"
    ;

// Digits and the letters O and K yield false here, so the repertoire test admits them by class
// beside this check.
bool inJisX0208(char32_t cp)
{
    // Built on the first call and kept, as the function runs for every character of the story. If
    // the table failed to decode, the set would be empty and every kanji but the exception would
    // be refused.
    static const std::set<char32_t> level1 = [] {
        std::set<char32_t> set;
        for (char32_t kanji : decodeUtf8(kJisLevel1Kanji).value_or(std::u32string{})) {
            set.insert(kanji);
        }
        return set;
    }();
    switch (classify(cp)) {
    case CharClass::Kanji: return level1.count(cp) > 0 || cp == kSecondLevelKanji;
    // Narrower than the range in classify(): hiragana in JIS X 0208 stop at ん, U+3093, and
    // katakana at ヶ, U+30F6. A ゔ, U+3094, is therefore classed as hiragana yet rejected here.
    case CharClass::Hiragana: return cp <= 0x3093;
    case CharClass::Katakana: return cp <= 0x30F6;
    case CharClass::ProlongedMark:
    case CharClass::IterationMark:
    case CharClass::Comma:
    case CharClass::MiddleDot: return true;
    default: return false;
    }
}

TEST(StorySentencesTest, EveryEntryIsOneLineOfValidUtf8)
{
    // Index lists, totals and episode seams throughout these tests assume this count, so a changed
    // table stops at compile time.
    static_assert(kStorySentenceCount == 348);
    for (int i = 0; i < kStorySentenceCount; ++i) {
        SCOPED_TRACE(i);
        const std::string_view text = kStorySentences[static_cast<std::size_t>(i)];
        ASSERT_FALSE(text.empty());
        // Asserted before codePoints() is used, since that helper turns a decoding failure into an
        // empty string and the loop below would pass without looking at anything.
        ASSERT_TRUE(decodeUtf8(text).has_value());
        EXPECT_EQ(text.find('\0'), std::string_view::npos);
        for (char32_t cp : codePoints(i)) {
            // Line breaks and tabs fall under the bound 0x20; U+3000 is the full-width space.
            EXPECT_FALSE(cp < 0x20 || cp == 0x7F || cp == U' ' || cp == U'\u3000') << "control or space";
        }
    }
}

TEST(StorySentencesTest, FixedLinesStandAtTheirPlaces)
{
    const std::map<int, std::string_view> fixed = {
        {0, "1968年、冬"},     {9, "死んだばーちゃんに聞いた"}, {23, "うれしくて"},
        {36, "大好きだった"},  {117, "毎日毎日"},                {138, "毎日毎日"},
        {195, "うれしくて"},   {240, "28の時"},                  {274, "大好きだった"},
        {347, "そんな人生だった"},
    };
    // Three of the texts stand at two places each, 23 and 195, 36 and 274, 117 and 138. These are
    // the same pairs OnlyThreePairsRepeat expects, so rewording one side breaks both tests.
    for (const auto& [index, text] : fixed) {
        SCOPED_TRACE(index);
        EXPECT_EQ(kStorySentences[static_cast<std::size_t>(index)], text);
    }
    // The first and last lines, and the longest line, measured both ways.
    EXPECT_EQ(codePoints(0).size(), 7u);
    // Four ASCII digits of one byte and three full-width characters of three bytes: 4 + 9 = 13.
    EXPECT_EQ(kStorySentences[0].size(), 13u);
    EXPECT_EQ(codePoints(347).size(), 8u);
    EXPECT_EQ(kStorySentences[347].size(), 24u);
    EXPECT_EQ(codePoints(9).size(), 12u);
    // Twelve characters of three bytes each, the upper limit that ByteCountsFollowTheCharacters
    // sets for all entries.
    EXPECT_EQ(kStorySentences[9].size(), 36u);
}

TEST(StorySentencesTest, LengthsInCharactersFollowTheirSpread)
{
    const std::map<std::size_t, int> wanted = {{3, 10},  {4, 23},  {5, 35},  {6, 61},  {7, 61},
                                               {8, 60},  {9, 31},  {10, 32}, {11, 21}, {12, 14}};
    std::map<std::size_t, int> spread;
    std::size_t total = 0;
    std::vector<int> shortest;
    std::vector<int> longest;
    for (int i = 0; i < kStorySentenceCount; ++i) {
        const std::size_t length = codePoints(i).size();
        SCOPED_TRACE(i);
        EXPECT_GE(length, 3u);
        EXPECT_LE(length, 12u);
        ++spread[length];
        total += length;
        if (length == 3) shortest.push_back(i);
        if (length == 12) longest.push_back(i);
    }
    // The counts add up to 348 and, weighted by length, to the 2568 characters checked next. A
    // line that grows from five characters to six needs another that shrinks from six to five.
    EXPECT_EQ(spread, wanted);
    EXPECT_EQ(total, 2568u);
    // The positions are fixed as well as the counts, so a three-character line cannot trade places
    // with a longer one.
    EXPECT_EQ(shortest, (std::vector<int>{18, 48, 74, 75, 97, 130, 163, 200, 258, 293}));
    EXPECT_EQ(longest, (std::vector<int>{9, 22, 25, 145, 153, 164, 186, 198, 272, 279, 306, 321, 335, 346}));
}

TEST(StorySentencesTest, ByteCountsFollowTheCharacters)
{
    std::size_t total = 0;
    std::vector<int> eightBytes;
    std::vector<int> thirtySixBytes;
    for (int i = 0; i < kStorySentenceCount; ++i) {
        const std::size_t bytes = kStorySentences[static_cast<std::size_t>(i)].size();
        SCOPED_TRACE(i);
        // The least byte count does not belong to the shortest lines: three full-width characters
        // take 9 bytes, while entry 240 has two digits and two full-width characters, 2 + 6 = 8.
        EXPECT_GE(bytes, 8u);
        EXPECT_LE(bytes, 36u);
        total += bytes;
        if (bytes == 8) eightBytes.push_back(i);
        if (bytes == 36) thirtySixBytes.push_back(i);
        const std::u32string text = codePoints(i);
        if (text.size() == 3) {
            // Nine bytes for three characters leaves no room for a digit or letter.
            EXPECT_EQ(bytes, 9u);
        }
        if (text.size() == 12) {
            EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char32_t cp) { return cp < 0x80; }))
                << "the widest lines are all full width";
        }
    }
    // 2568 characters at three bytes would be 7704. The difference of 38 comes from 19 ASCII
    // characters, each two bytes shorter.
    EXPECT_EQ(total, 7666u);
    EXPECT_EQ(total + kStorySentenceCount, 8014u) << "with one terminating NUL each";
    EXPECT_EQ(eightBytes, (std::vector<int>{240}));
    EXPECT_EQ(codePoints(240).size(), 4u);
    // The same entries as the twelve-character lines: with at most twelve characters of three
    // bytes, 36 bytes can be reached in no other way.
    EXPECT_EQ(thirtySixBytes, (std::vector<int>{9, 22, 25, 145, 153, 164, 186, 198, 272, 279, 306, 321, 335, 346}));
}

TEST(StorySentencesTest, RepertoireHasItsDistinctCounts)
{
    std::map<CharClass, std::set<char32_t>> byClass;
    std::set<char32_t> all;
    for (int i = 0; i < kStorySentenceCount; ++i) {
        for (char32_t cp : codePoints(i)) {
            SCOPED_TRACE(i);
            EXPECT_NE(classify(cp), CharClass::Other) << "U+" << std::hex << static_cast<unsigned>(cp);
            // Membership in the font's repertoire is asked separately from the class, because
            // classify() accepts whole Unicode ranges that are wider than JIS X 0208.
            EXPECT_TRUE(inJisX0208(cp) || classify(cp) == CharClass::Digit || classify(cp) == CharClass::Letter)
                << utf8(cp) << " is outside the font's repertoire";
            byClass[classify(cp)].insert(cp);
            all.insert(cp);
        }
    }
    EXPECT_EQ(byClass[CharClass::Kanji].size(), 294u);
    EXPECT_EQ(byClass[CharClass::Hiragana].size(), 64u);
    EXPECT_EQ(byClass[CharClass::Katakana].size(), 39u);
    EXPECT_EQ(byClass[CharClass::Digit].size(), 9u);
    // The sum over the classes: 294 kanji, 64 hiragana, 39 katakana, 9 digits, the four marks and
    // the letters O and K.
    EXPECT_EQ(all.size(), 412u);
    // The set is ordered, so its last element is the highest code point used; every character thus
    // fits in three bytes of UTF-8.
    EXPECT_EQ(*all.rbegin(), U'\u9AD8');
    for (char32_t small : {U'っ', U'ゃ', U'ょ'}) {
        // The class sizes would not change if one kana were exchanged for another unused one, so
        // the small forms are looked up by name.
        EXPECT_EQ(byClass[CharClass::Hiragana].count(small), 1u) << utf8(small);
    }
    for (char32_t small : {U'ィ', U'ッ', U'ャ', kSmallKe}) {
        EXPECT_EQ(byClass[CharClass::Katakana].count(small), 1u) << utf8(small);
    }
}

TEST(StorySentencesTest, KanjiComeFromTheFirstLevelWithOneException)
{
    std::vector<int> secondLevel;
    for (int i = 0; i < kStorySentenceCount; ++i) {
        for (char32_t cp : codePoints(i)) {
            if (classify(cp) != CharClass::Kanji) continue;
            if (cp == kSecondLevelKanji) {
                // Added once per occurrence, not per entry, so the expected list also says that
                // entry 292 has the character exactly once.
                secondLevel.push_back(i);
            } else {
                SCOPED_TRACE(i);
                // A byte search is enough: in UTF-8 a complete character can match only at a
                // character boundary, never across two neighbouring kanji.
                EXPECT_NE(kJisLevel1Kanji.find(utf8(cp)), std::string_view::npos) << utf8(cp);
            }
        }
    }
    EXPECT_EQ(secondLevel, (std::vector<int>{292}));
}

TEST(StorySentencesTest, MarksStandOnlyWhereTheyBelong)
{
    struct Case {
        const char* name;
        char32_t mark;
        // Kept in ascending order without duplicates, the form in which entriesWithChar() returns
        // its result.
        std::vector<int> entries;
    };
    const std::vector<Case> cases = {
        {"prolonged sound mark", kProlongedMark, {9, 25, 111, 116, 132, 135, 139, 153, 267, 287}},
        {"iteration mark", kIterationMark, {56, 171, 188}},
        {"ideographic comma", kComma, {0, 336, 341}},
        {"middle dot", kMiddleDot, {109, 155, 296}},
        {"small ke", kSmallKe, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entriesWithChar(c.mark), c.entries);
    }

    int prolonged = 0;
    for (int i = 0; i < kStorySentenceCount; ++i) {
        const std::u32string text = codePoints(i);
        prolonged += static_cast<int>(std::count(text.begin(), text.end(), kProlongedMark));
        SCOPED_TRACE(i);
        EXPECT_NE(text.front(), kComma);
        EXPECT_NE(text.back(), kComma);
        if (text.find(kMiddleDot) != std::u32string::npos) {
            // Exactly three dots in the line and three at its end together rule out a dot anywhere
            // else in it.
            EXPECT_EQ(std::count(text.begin(), text.end(), kMiddleDot), 3);
            EXPECT_EQ(text.substr(text.size() - 3), U"・・・") << "three dots close the line";
        }
    }
    // Ten entries hold the mark, so one of them holds it twice.
    EXPECT_EQ(prolonged, 11);

    const std::u32string grandmother = codePoints(9);
    const std::size_t mark = grandmother.find(kProlongedMark);
    ASSERT_NE(mark, std::u32string::npos);
    // Guards the index mark - 1 below, which would wrap around for a mark at position 0. In entry
    // 9 the mark is at index 4, after ば.
    ASSERT_GT(mark, 0u);
    EXPECT_EQ(classify(grandmother[mark - 1]), CharClass::Hiragana);

    const std::u32string months = codePoints(10);
    const std::size_t counter = months.find(kSmallKe);
    ASSERT_NE(counter, std::u32string::npos);
    ASSERT_GT(counter, 0u);
    EXPECT_EQ(classify(months[counter - 1]), CharClass::Digit) << "the counter follows a number";
}

TEST(StorySentencesTest, AsciiStandsOnlyInItsEntries)
{
    // These eleven entries hold 17 digits; with the O and K of entry 165 they make up the 19
    // one-byte characters implied by the byte total.
    EXPECT_EQ(entriesWith([](char32_t cp) { return classify(cp) == CharClass::Digit; }),
              (std::vector<int>{0, 10, 30, 90, 128, 140, 158, 170, 190, 237, 240}));
    EXPECT_EQ(entriesWithChar(U'O'), (std::vector<int>{165}));
    EXPECT_EQ(entriesWithChar(U'K'), (std::vector<int>{165}));
    const std::u32string accepted = codePoints(165);
    EXPECT_EQ(std::count(accepted.begin(), accepted.end(), U'O'), 1);
    EXPECT_EQ(std::count(accepted.begin(), accepted.end(), U'K'), 1);
    EXPECT_NE(accepted.find(U"OK"), std::u32string::npos);
}

TEST(StorySentencesTest, OnlyThreePairsRepeat)
{
    // The keys are views into the story table, not copies, and each collects its indices in
    // ascending order.
    std::map<std::string_view, std::vector<int>> where;
    for (int i = 0; i < kStorySentenceCount; ++i) {
        where[kStorySentences[static_cast<std::size_t>(i)]].push_back(i);
    }
    std::vector<std::vector<int>> repeated;
    for (const auto& [text, indices] : where) {
        if (indices.size() > 1) repeated.push_back(indices);
    }
    // The map runs in byte order of the texts, so the index lists have to be sorted before they
    // can be compared.
    std::sort(repeated.begin(), repeated.end());
    EXPECT_EQ(repeated, (std::vector<std::vector<int>>{{23, 195}, {36, 274}, {117, 138}}));
    // 348 entries less one for each of the three pairs.
    EXPECT_EQ(where.size(), 345u);
}

TEST(StorySentencesTest, MotifsEchoAcrossTheChapters)
{
    // The panda ride: his son repeats the boy's line with one particle more.
    const std::u32string boy = codePoints(37);
    const std::u32string son = codePoints(275);
    // Needed first: the loop below removes exactly one character, so only a difference of one can
    // lead to equality.
    ASSERT_EQ(son.size(), boy.size() + 1);
    bool oneParticleMore = false;
    for (std::size_t at = 0; at < son.size(); ++at) {
        std::u32string without = son;
        without.erase(at, 1);
        // Each position is tried in turn; the removed character must be hiragana and the rest must
        // equal the boy's line, so a changed kanji or a reordered phrase fails.
        oneParticleMore = oneParticleMore || (without == boy && classify(son[at]) == CharClass::Hiragana);
    }
    EXPECT_TRUE(oneParticleMore);

    // The two pieces of news that turn his life open with the same phrase.
    const std::u32string call = codePoints(252);
    const std::u32string death = codePoints(292);
    // The form with four iterators stops at the end of the shorter line. The distance is the
    // length of the common beginning in characters, not bytes, and two are required.
    const auto differ = std::mismatch(call.begin(), call.end(), death.begin(), death.end());
    EXPECT_GE(differ.first - call.begin(), 2);
}

TEST(StorySentencesTest, NoStatementRunsOverAnEpisodeSeam)
{
    // A line that closes an episode does not trail into the next one with a particle or a
    // connective form, and a line that opens one does not start with a mark or a particle that
    // can only follow something.
    const std::vector<std::u32string> trailing = {U"て", U"で", U"が", U"は", U"を", U"に", U"と", U"も", U"の",
                                                  U"へ", U"や", U"から", U"けど", U"ので", U"ながら", U"、"};
    // Used as a set of single characters, whereas the tails above may be several characters long.
    const std::u32string leading = U"を、・ー々っゃょィッャヶ";
    auto endsWith = [](const std::u32string& text, const std::u32string& tail) {
        // The size test must come first, since the subtraction is unsigned and would wrap for a
        // text shorter than the tail.
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (int i = 0; i < kStorySentenceCount; ++i) {
        // Entry 347 needs its own condition because 347 % 10 is 7 and the last episode is short.
        // Entry 23, うれしくて, may end in て because it stands inside an episode.
        const bool closesEpisode = i % kEpisodeLength == kEpisodeLength - 1 || i == kStorySentenceCount - 1;
        const bool opensEpisode = i % kEpisodeLength == 0;
        const std::u32string text = codePoints(i);
        SCOPED_TRACE(i);
        if (closesEpisode) {
            for (const std::u32string& tail : trailing) {
                EXPECT_FALSE(endsWith(text, tail)) << "ends in " << utf8(tail.front());
            }
        }
        if (opensEpisode) {
            EXPECT_EQ(leading.find(text.front()), std::u32string::npos);
        }
    }
}

} // namespace
