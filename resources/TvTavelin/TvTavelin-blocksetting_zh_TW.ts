<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CBlockInsertSettingDlg</name>
    <message>
        <source>Block Insert Setting</source>
        <translation>圖塊插入設定</translation>
    </message>
    <message>
        <source>Same With BOM Name</source>
        <translation>與材料名稱相同</translation>
    </message>
    <message>
        <source>This Block Using In Bill Of Material Page</source>
        <translation>此圖塊用於材料表頁面</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>精靈</translation>
    </message>
    <message>
        <source>Explode After Insert</source>
        <translation>插入後分解</translation>
    </message>
    <message>
        <source>Block Trim</source>
        <translation>圖塊修剪</translation>
    </message>
    <message>
        <source>Block Name:</source>
        <translation>圖塊名稱:</translation>
    </message>
    <message>
        <source>Script:</source>
        <translation>指令稿:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>編號:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名稱:</translation>
    </message>
    <message>
        <source>Memo:</source>
        <translation>備註:</translation>
    </message>
    <message>
        <source>Insert Mode:</source>
        <translation>插入方式:</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>Insert Assign </source>
        <translation>插入時指定</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>等比例</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Z:</source>
        <translation>Z:</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Insert Assign</source>
        <translation>插入時指定</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>角度:</translation>
    </message>
    <message>
        <source>Mark Text</source>
        <translation>標示文字</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>顯示</translation>
    </message>
    <message>
        <source>Text Position</source>
        <translation>文字位置</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>文字:</translation>
    </message>
    <message>
        <source>Text Position:</source>
        <translation>文字位置:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Ins. Distance:</source>
        <translation>插入距離:</translation>
    </message>
    <message>
        <source>Align:</source>
        <translation>對齊:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
