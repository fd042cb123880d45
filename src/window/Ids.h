// Window ids of every control, timer and panel of the main window.
#pragma once

enum {
    // Group panels and their titles
    ID_WXPANELVERBINDUNG = 1624,
    ID_WXSTATICTEXT23 = 1625,
    ID_WXPANELDIREKTEINSTELLUNGEN = 1005,
    ID_WXSTATICTEXT3 = 1013,
    ID_WXPANELDATENHANDLING = 1014,
    ID_WXSTATICTEXT4 = 1020,
    ID_WXPANELREPEATER = 1601,
    ID_WXSTATICTEXTREPEATER = 1602,
    ID_WXPANELTISCHSENDER = 1021,
    ID_WXSTATICTEXT24 = 1247,
    ID_WXPANELSAMMELRUFE = 1248,
    ID_WXSTATICTEXT42 = 1488,

    // Verbindung
    ID_WXRADIOBUTTONVERBINDUNG = 1628,

    // Direkteinstellungen
    ID_WXEDITPAGERNAME = 1006,
    ID_WXSTATICTEXT1 = 1007,
    ID_WXCHECKBOXBATTERIESPANNUNG = 1008,
    ID_WXCHECKBOXSUMMER = 1009,
    ID_WXCHECKBOXFERNLOESCHUNG = 1010,
    ID_WXEDITFERNLOESCHTEXT = 1011,
    ID_WXSTATICTEXT2 = 1012,
    ID_WXCHECKBOXVIBRATIONSMOTOR = 1613,
    ID_WXCHECKBOXLEDS = 1614,
    ID_WXCHECKBOXLADEEMPFANG = 1615,
    ID_WXCHECKBOXANBLEIBEN = 1616,
    ID_WXCHECKBOXFLSENDEN = 1617,
    ID_WXCHECKBOXFLEMPFANGEN = 1618,
    ID_WXCHECKBOXGRUPPENMODUS = 1629,
    ID_WXCHOICESUMMER = 1632,
    ID_WXCHECKBOXAUTOUPDATE = 1633,

    // Datenhandling
    ID_WXGAUGEDATEN = 1015,
    ID_WXBUTTONPAGERPC = 1016,
    ID_WXBUTTONPCPAGER = 1017,
    ID_WXBUTTONOEFFNEN = 1018,
    ID_WXBUTTONSPEICHERN = 1019,

    // Repeater
    ID_WXSTATICTEXTSYSL = 1603,
    ID_WXSTATICTEXTREPL = 1604,
    ID_WXBUTTONSYSREP = 1605,
    ID_WXSTATICTEXTSYS = 1606,
    ID_WXSTATICTEXTREP = 1607,

    // On the window itself
    ID_WXRICHTEXTTX = 1609,
    ID_WXRICHTEXTRX = 1610,
    ID_WXBUTTONBOOTLOADER = 1611,

    // Timers
    ID_WXTIMERLERNEN = 1599,
    ID_WXTIMERSTARTUP = 1608,
    ID_WXTIMERCONNECT = 1595,
    ID_WXTIMERPOLL = 1620,

    // Tischsender, besides the rows
    ID_WXSTATICTEXT21 = 1241,
    ID_WXSTATICTEXT22 = 1242,
    ID_WXGAUGELERNEN = 1243,
    ID_WXSTATICTEXTZEIT = 1244,
    ID_WXRADIOBUTTON1B16 = 1596,
    ID_WXRADIOBUTTON17B32 = 1597,
    ID_WXRADIOBUTTON33B48 = 1630,
    ID_WXRADIOBUTTON49B64 = 1631,

    // Sammelrufe, besides the rows
    ID_WXSTATICTEXT41 = 1487,
    ID_WXSTATICTEXT43 = 1490,
    ID_WXSTATICTEXT44 = 1543,
    ID_WXSTATICTEXT45 = 1544,
    ID_WXCHECKBOXGRTS = 1634,
};

// Per-row ids of the call-entry grid, index 0 is row 1. They are irregular.
constexpr int ID_ROW_NUMBER[16] = {1053, 1054, 1055, 1057, 1064, 1065, 1066, 1067,
                                   1074, 1075, 1076, 1077, 1084, 1085, 1086, 1087};
constexpr int ID_ROW_TEXT[16] = {1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029,
                                 1030, 1031, 1052, 1051, 1050, 1049, 1048, 1047};
constexpr int ID_ROW_ID[16] = {1088, 1089, 1092, 1091, 1099, 1100, 1101, 1102,
                               1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138};
constexpr int ID_ROW_LERNEN[16] = {1139, 1140, 1142, 1143, 1150, 1151, 1152, 1153,
                                   1182, 1183, 1184, 1185, 1186, 1187, 1188, 1189};
constexpr int ID_ROW_LOESCHEN[16] = {1190, 1191, 1193, 1194, 1201, 1202, 1203, 1204,
                                     1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240};

// Per-row ids of the group-call grid, index 0 is row 1.
constexpr int ID_GROUP_LABEL[16] = {1385, 1386, 1388, 1389, 1396, 1397, 1398, 1399,
                                    1428, 1429, 1430, 1431, 1432, 1433, 1434, 1435};
constexpr int ID_GROUP_TEXT[16] = {1436, 1437, 1440, 1439, 1447, 1448, 1449, 1450,
                                   1479, 1480, 1481, 1482, 1483, 1484, 1485, 1486};
constexpr int ID_GROUP_KEY[16] = {1491, 1492, 1494, 1495, 1502, 1503, 1504, 1505,
                                  1534, 1535, 1536, 1537, 1538, 1539, 1540, 1541};
constexpr int ID_GROUP_STATION[16] = {1542, 1545, 1547, 1548, 1555, 1556, 1557, 1558,
                                      1587, 1588, 1589, 1590, 1591, 1592, 1593, 1594};

// Row (1 to 16) of a row id in one of the tables above, 0 when it is none of them.
inline int RowOfId(const int (&table)[16], int id)
{
    for (int r = 0; r < 16; ++r)
        if (table[r] == id)
            return r + 1;
    return 0;
}
