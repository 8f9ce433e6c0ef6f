<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CIconListCtrl</name>
    <message>
        <source>Switch To Small Icon</source>
        <translation>切换成小图标</translation>
    </message>
    <message>
        <source>Switch To Largen Icon</source>
        <translation>切换成大图标</translation>
    </message>
    <message>
        <source>Refersh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CBlockListCtrl</name>
    <message>
        <source>Filter Block</source>
        <translation>筛选图块</translation>
    </message>
    <message>
        <source>Import Block</source>
        <translation>导入图块</translation>
    </message>
    <message>
        <source>Import selected entity</source>
        <translation>导入选定的图元</translation>
    </message>
    <message>
        <source>Convert Before R12 Old DWG </source>
        <translation>转换 R12 以前的旧 DWG </translation>
    </message>
    <message>
        <source>Delete Block</source>
        <translation>删除图块</translation>
    </message>
    <message>
        <source>ReGenerate Default Large Icon</source>
        <translation>重新生成默认大图标</translation>
    </message>
    <message>
        <source>ReGenerate Default Small Icon</source>
        <translation>重新生成默认小图标</translation>
    </message>
    <message>
        <source>ReGenerate  Icon By Assign</source>
        <translation>按指定比例重新生成图标</translation>
    </message>
    <message>
        <source>Block BOM And Insert Setting</source>
        <translation>图块材料表与插入设置</translation>
    </message>
    <message>
        <source>Default Folder Insert Setting</source>
        <translation>文件夹默认插入设置</translation>
    </message>
    <message>
        <source>Remove BOM And Block Insert Setting</source>
        <translation>删除材料表与图块插入设置</translation>
    </message>
    <message>
        <source>Remove Folder Insert Setting</source>
        <translation>删除文件夹插入设置</translation>
    </message>
    <message>
        <source>Remove All BOM And Insert Block Setting</source>
        <translation>删除全部材料表与图块插入设置</translation>
    </message>
</context>
<context>
    <name>CBlockFilterDlg</name>
    <message>
        <source>Setting Filter Block Condition</source>
        <translation>设置图块筛选条件</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Condition:</source>
        <translation>条件:</translation>
    </message>
    <message>
        <source>Condition Can Be ( *.dwg, A*.dwg , A??.dwg ....)</source>
        <translation>条件可以是 ( *.dwg, A*.dwg , A??.dwg ....)</translation>
    </message>
</context>
<context>
    <name>CPreviewRatioDlg</name>
    <message>
        <source>User Define ReGenerate DWG Preview Ratio</source>
        <translation>自定义重新生成 DWG 预览比例</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>ReGenerate Preview Ratio:</source>
        <translation>重新生成预览比例:</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>请输入 %1 到 %2 之间的整数。</translation>
    </message>
</context>
</TS>
